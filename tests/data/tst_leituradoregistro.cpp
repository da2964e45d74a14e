#include "data/LeituraDoRegistro.h"
#include "tests/support/data/RecordFiles.h"

#include <QTest>

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <unistd.h>

using namespace RecordFiles;

class TestLeituraDoRegistro : public QObject {
    Q_OBJECT
private slots:
    // A signal that lands while the record is read (a timer's, a child
    // program's end) makes the system's read return early with EINTR: the
    // reading goes on, and the record is whole, not unreadable. The record
    // comes through a pipe, so the read waits while the signals come.
    void aSignalDuringTheReadIsNoFailure()
    {
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        struct sigaction interrupts = {};
        interrupts.sa_handler = [](int) {}; // no SA_RESTART: the read is cut short
        struct sigaction before = {};
        QCOMPARE(::sigaction(SIGUSR1, &interrupts, &before), 0);
        const QByteArray bytes = bytesOf(filled('s'));
        const pthread_t reader = ::pthread_self();
        bool written = false;
        std::thread writer([&] {
            written = ::write(ends[1], bytes.constData(), 100) == 100;
            for (int i = 0; i < 10; ++i) {
                ::pthread_kill(reader, SIGUSR1);
                ::usleep(10000);
            }
            written = written && ::write(ends[1], bytes.constData() + 100,
                                         std::size_t(bytes.size() - 100)) == bytes.size() - 100;
            ::close(ends[1]);
        });
        TRegistroCliente registro;
        std::memset(&registro, 0, sizeof registro);
        const RegistroLido lido = lerRegistro(ends[0], registro);
        writer.join();
        ::close(ends[0]);
        ::sigaction(SIGUSR1, &before, nullptr);
        QVERIFY(written);
        QCOMPARE(lido.estado, EstadoDoArquivo::Registro);
        QCOMPARE(lido.bytes, kTamanhoRegistro);
        QCOMPARE(bytesOf(registro), bytes);
    }
};

QTEST_GUILESS_MAIN(TestLeituraDoRegistro)
#include "tst_leituradoregistro.moc"
