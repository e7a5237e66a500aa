// Diagnostics: where readers of the game's own files report what they skip or cannot read
// (an unknown element, a bad number, a missing resource name), for the authors of those
// files. Silent unless a sink is installed (the checking tool and tests install one); the
// game installs none. User-interface thread only.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace JX {

struct SourcePosition {
    const char* file = "";
    size_t line = 0; // 0 when unknown
    size_t column = 0;
};

class DiagnosticSink {
public:
    virtual ~DiagnosticSink() = default;
    virtual void report(const SourcePosition& where, const char* message) = 0;
};

// The installed sink, or null; installing null makes readers silent again.
DiagnosticSink* diagnosticSink();
void setDiagnosticSink(DiagnosticSink* sink);

// Formats the message and hands it to the installed sink; nothing when none is installed.
// diagnoseV takes the arguments of a caller that formats for its own position.
void diagnose(const SourcePosition& where, const char* format, ...) __attribute__((format(printf, 2, 3)));
void diagnoseV(const SourcePosition& where, const char* format, va_list arguments)
    __attribute__((format(printf, 2, 0)));

} // namespace JX
