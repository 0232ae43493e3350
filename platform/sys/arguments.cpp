/*
 * Keeps a replacement command line. A separate flag marks it as set, so even an empty list
 * replaces the real one until resetArguments.
 */
#include "arguments.h"

#include <QCoreApplication>

namespace platform::sys {

namespace {
QStringList g_arguments;
bool g_argumentsSet = false;
} // namespace

QStringList arguments()
{
    return g_argumentsSet ? g_arguments : QCoreApplication::arguments();
}

void setArguments(const QStringList &args)
{
    g_arguments = args;
    g_argumentsSet = true;
}

void resetArguments()
{
    g_arguments.clear();
    g_argumentsSet = false;
}

} // namespace platform::sys
