#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>
#include <vector>

// Runs the built tool as a shell would, with the exit code, both output
// streams and how long it took.
struct Resultado {
    int codigo = -1; // -1: killed, or still running when the time was up
    QString saida;
    QString erros;
    QByteArray bytesDaSaida;
    QByteArray bytesDosErros;
    qint64 milissegundos = 0;
};

// The arguments go to the program as these exact bytes. QProcess would pass
// each one through the locale's encoding, which cannot carry a name that is
// not UTF-8; so QProcess gives the pipes and the waiting, and the child
// replaces itself with the program and the bytes here.
inline Resultado rodarBytes(const QList<QByteArray>& argumentos, const QString& pasta,
                            int prazo = 60000)
{
    const QByteArray programa(TIPOLUX_DGR);
    std::vector<QByteArray> guardados{programa};
    guardados.insert(guardados.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (QByteArray& argumento : guardados)
        argv.push_back(argumento.data());
    argv.push_back(nullptr);

    QProcess processo;
    processo.setWorkingDirectory(pasta);
    processo.setChildProcessModifier([&argv] {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    });
    QElapsedTimer relogio;
    relogio.start();
    processo.start(QString::fromUtf8(programa), {});
    Resultado r;
    if (!processo.waitForFinished(prazo)) {
        processo.kill();
        processo.waitForFinished();
        r.milissegundos = relogio.elapsed();
        return r;
    }
    r.milissegundos = relogio.elapsed();
    r.codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    r.bytesDaSaida = processo.readAllStandardOutput();
    r.bytesDosErros = processo.readAllStandardError();
    r.saida = QString::fromUtf8(r.bytesDaSaida);
    r.erros = QString::fromUtf8(r.bytesDosErros);
    return r;
}

inline Resultado rodar(const QStringList& argumentos, const QString& pasta, int prazo = 60000)
{
    QList<QByteArray> bytes;
    for (const QString& argumento : argumentos)
        bytes.append(argumento.toUtf8());
    return rodarBytes(bytes, pasta, prazo);
}
