// The game program. The window and the game arrive with the engine's upper
// layers; until then the program reports its version and exits.
#include <cstdio>

int main()
{
    std::printf("Tolvik %s\n", TOLVIK_VERSION);
    return 0;
}
