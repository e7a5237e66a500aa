#include "data/Diagnostics.h"

#include "core/TString.h"

#include <cstdarg>

namespace JX {

namespace {

DiagnosticSink* installedSink = nullptr;

} // namespace

DiagnosticSink* diagnosticSink()
{
    return installedSink;
}

void setDiagnosticSink(DiagnosticSink* sink)
{
    installedSink = sink;
}

void diagnose(const SourcePosition& where, const char* format, ...)
{
    if (!installedSink)
        return;
    TString message;
    va_list arguments;
    va_start(arguments, format);
    message.formatV(format, arguments);
    va_end(arguments);
    installedSink->report(where, message.c_str());
}

} // namespace JX
