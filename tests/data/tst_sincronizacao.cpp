#include "ArquivoDados.h"
#include "ArquivosDeTeste.h"
#include "Falhas.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <dlfcn.h>

using namespace ArquivosDeTeste;

namespace {
// While set, the disk refuses to take the data: fsync fails as on an I/O error.
bool g_diskFails = false;
} // namespace

// Stands in for the C library's fsync for the code linked into this test.
extern "C" int fsync(int fd)
{
    if (g_diskFails) {
        errno = EIO;
        return -1;
    }
    using Real = int (*)(int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

class TestSincronizacao : public QObject {
    Q_OBJECT
private slots:
    void aRecordTheDiskDidNotTakeLeavesTheOldOne()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("cliente.DGR"));
        const QByteArray old = bytesOf(filled('o'));
        QVERIFY(writeFile(file, old));

        g_diskFails = true;
        QVERIFY_THROWS_EXCEPTION(EInOutError, GravarArquivo(file, filled('n')));
        g_diskFails = false;

        QCOMPARE(readFile(file), old);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("cliente.DGR")});

        // The next save, with the disk well again, goes through.
        GravarArquivo(file, filled('n'));
        QCOMPARE(readFile(file), bytesOf(filled('n')));
    }
};

QTEST_APPLESS_MAIN(TestSincronizacao)
#include "tst_sincronizacao.moc"
