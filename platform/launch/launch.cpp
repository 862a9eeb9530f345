/*
 * Starts other programs through QProcess, with the arguments turned into a QStringList: either
 * detached, or run with its output channels forwarded to this process's own and waited on up to a
 * time-out.
 */
#include "platform/launch/launch.h"

#include <QProcess>
#include <QStringList>

namespace launch {
namespace {

QStringList toQt(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& a : arguments)
        list << QString::fromStdString(a);
    return list;
}

} // namespace

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    return !program.empty() && QProcess::startDetached(QString::fromStdString(program), toQt(arguments));
}

RunResult runAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs) {
    RunResult result;
    if (program.empty())
        return result;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QString::fromStdString(program), toQt(arguments));
    if (!process.waitForStarted())
        return result;
    result.started = true;
    // On time-out the program is killed and waited for, so the result stays started but not
    // finished with exitCode -1; a crash likewise leaves exitCode at -1.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished = true;
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

} // namespace launch
