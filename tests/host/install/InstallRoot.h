#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a program to its end; the exit code, or -1 when it could not start
// or crashed. Output goes to `out` and `err` when given.
inline int runProgram(const QString &program, const QStringList &arguments, QByteArray *out = nullptr,
                      QByteArray *err = nullptr, const QProcessEnvironment &environment = {},
                      const QByteArray &input = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(180000);
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The environment of a user's shell, without anything that would let a
// program find the build tree's libraries instead of the installed ones.
inline QProcessEnvironment plainEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}
