// The commands of tolvik-tool. Each takes the arguments after its name and
// returns the exit code: 0 on success, 1 after printing a one-line message to stderr.
#pragma once

namespace ToolCommands {

// Prints a failure message to stderr and returns 1.
int fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

int hash(int argc, char** argv);
int seal(int argc, char** argv);
int unseal(int argc, char** argv);
int xml(int argc, char** argv);
int expand(int argc, char** argv);
int checkLayout(int argc, char** argv);
int checkTexts(int argc, char** argv);
int levels(int argc, char** argv);
int eval(int argc, char** argv);
int money(int argc, char** argv);
int dump(int argc, char** argv);
int chart(int argc, char** argv);
int simulate(int argc, char** argv);
int strategy(int argc, char** argv);
int holdValues(int argc, char** argv);
int renderLayout(int argc, char** argv);
int renderText(int argc, char** argv);
int texture(int argc, char** argv);
int query(int argc, char** argv);
int particles(int argc, char** argv);
int model(int argc, char** argv);
int cards(int argc, char** argv);

} // namespace ToolCommands
