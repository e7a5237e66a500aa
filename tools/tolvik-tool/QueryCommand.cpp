// tolvik-tool query: sends one command of the online score service exactly as
// the game does (platform and salt added, sealed under the query key, encoded)
// and prints the reply body.
#include "Commands.h"

#include "data/SealKey.h"
#include "online/OnlineQuery.h"
#include "online/OnlineScoreService.h"

#include <cstdio>
#include <cstring>

int ToolCommands::query(int argc, char** argv)
{
    const char* host = JX::OnlineScoreService::defaultHost;
    const char* key = JX::SealKey::defaultQueryKey;
    int i = 0;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--host") == 0 && i + 1 < argc)
            host = argv[++i];
        else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc)
            key = argv[++i];
        else
            return fail("query: unknown or incomplete option %s", argv[i]);
    }
    if (argc - i != 1)
        return fail("query: give exactly one COMMAND, such as cmd=xml&leaderboard=CASH&timerange=1&mail=M");
    const char* command = argv[i];
    if (!JX::isValidOnlineHost(host))
        return fail("query: --host wants HOST or HOST:PORT, not %s", host);
    if (!*key)
        return fail("query: --key must not be empty");
    if (!*command)
        return fail("query: the COMMAND is empty");
    JX::TString reply;
    if (!JX::sendOnlineCommand(host, key, command, &reply))
        return fail("query: the request to %s failed (no connection, time-out, refused, or a reply cut short or too large)", host);
    std::fwrite(reply.data(), 1, reply.length(), stdout);
    return 0;
}
