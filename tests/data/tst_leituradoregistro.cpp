#include "data/LeituraDgr.h"
#include "data/LeituraDoRegistro.h"
#include "tests/support/data/RecordFiles.h"

#include <QFile>
#include <QTemporaryDir>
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

    // A file whose first bytes were read some other way (the board reads a
    // share's files over SMB itself) gives the reading a read of the file
    // gives: the same state, length, reason and record.
    void bytesReadElsewhereGiveTheFilesReading_data()
    {
        QTest::addColumn<int>("length");
        for (const int length : {0, 1, 500, 1211, 1212, 1222})
            QTest::addRow("%d bytes", length) << length;
    }
    void bytesReadElsewhereGiveTheFilesReading()
    {
        QFETCH(int, length);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("c.DGR"));
        const QByteArray bytes = (bytesOf(filled('s')) + QByteArray(10, 'x')).left(length);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == length);
        file.close();

        const LeituraDgr fromFile = lerDgr(QFile::encodeName(path).constData());
        const LeituraDgr fromBytes =
            leituraDgrDe(bytes.left(qsizetype(kTamanhoRegistro)), length, fromFile.identidade);
        QCOMPARE(fromBytes.estado, fromFile.estado);
        QCOMPARE(fromBytes.tamanho, fromFile.tamanho);
        QCOMPARE(fromBytes.motivo, fromFile.motivo);
        QCOMPARE(fromBytes.identidade, fromFile.identidade);
        if (fromFile.estado == EstadoDoArquivo::Registro)
            QCOMPARE(bytesOf(fromBytes.registro), bytesOf(fromFile.registro));
    }
};

QTEST_GUILESS_MAIN(TestLeituraDoRegistro)
#include "tst_leituradoregistro.moc"
