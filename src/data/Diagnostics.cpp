/*
 * Holds the sink in one global pointer and formats each message into a temporary TString before
 * passing its text on.
 */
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
    va_list arguments;
    va_start(arguments, format);
    diagnoseV(where, format, arguments);
    va_end(arguments);
}

void diagnoseV(const SourcePosition& where, const char* format, va_list arguments)
{
    // Checked first, so nothing is formatted while diagnostics are silent.
    if (!installedSink)
        return;
    TString message;
    message.formatV(format, arguments);
    // The text is valid only during report; a sink that keeps it must copy it.
    installedSink->report(where, message.c_str());
}

} // namespace JX
