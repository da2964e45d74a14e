#include "tests/support/core/ToolRunner.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The board's command line, run as a shell runs the built program, with no
// display: the help, the version and a command line that cannot be run end
// at once, as the other two programs do, and leave no folder, no setting and
// no cache behind (before, "--help" opened a window on a folder "./--help"
// and kept it as the last folder).
class TestQuadroLinhaDeComando : public QObject {
    Q_OBJECT

private slots:
    void ownOptionsAndWrongUsageEndWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("inicioDaSaida");
        QTest::addColumn<QString>("erros");
        // An option the toolkit could take starts it, which wants a screen.
        QTest::addColumn<bool>("semTela");
        const QString uso = QStringLiteral("Uso: tipolux-quadro [opções do Qt] [--] [PASTA]\n");
        const QString versao =
            QStringLiteral("tipolux-quadro " TIPOLUX_VERSAO "\nLicença GPL-3.0-or-later");
        const QString dica =
            QStringLiteral("tipolux-quadro: use \"tipolux-quadro --help\" para ver as opções.\n");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << uso << QString() << true;
        QTest::newRow("-h after a folder")
            << QStringList{"loja", "-h"} << 0 << uso << QString() << true;
        QTest::newRow("--version") << QStringList{"--version"} << 0 << versao << QString() << true;
        QTest::newRow("-v") << QStringList{"-v"} << 0 << versao << QString() << true;
        QTest::newRow("two folders")
            << QStringList{"loja", "outra"} << 2 << QString()
            << QStringLiteral("tipolux-quadro: só uma pasta de cada vez; foram dadas 2: "
                              "\"loja\", \"outra\".\n") +
                   dica
            << true;
        QTest::newRow("unknown option")
            << QStringList{"--pasta"} << 2 << QString()
            << QStringLiteral("tipolux-quadro: opção desconhecida: \"--pasta\".\n") + dica << false;
    }
    void ownOptionsAndWrongUsageEndWithoutAWindow()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        QFETCH(QString, inicioDaSaida);
        QFETCH(QString, erros);
        QFETCH(bool, semTela);
        QTemporaryDir casa;
        QVERIFY(QDir(casa.path()).mkdir(QStringLiteral("trabalho")));
        const QString pastaAtual = casa.filePath(QStringLiteral("trabalho"));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (semTela) {
            for (const char* tela : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                ambiente.remove(QString::fromLatin1(tela));
        }
        // The toolkit wants a private runtime folder, and says so where it has none.
        QTemporaryDir runtime;
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        ambiente.insert(QStringLiteral("HOME"), casa.path());
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("XDG_CACHE_HOME"), casa.filePath(QStringLiteral("cache")));

        const ToolResult r =
            ToolRunner(TIPOLUX_QUADRO).withEnvironment(ambiente).run(argumentos, pastaAtual);
        QCOMPARE(r.exitCode, codigo);
        QVERIFY2(r.out.startsWith(inicioDaSaida) && (inicioDaSaida.isEmpty() || !r.out.isEmpty()),
                 qPrintable(r.out));
        if (inicioDaSaida.isEmpty())
            QCOMPARE(r.out, QString());
        QCOMPARE(r.err, erros);
        QCOMPARE(
            QDir(casa.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("trabalho")});
        QCOMPARE(QDir(pastaAtual).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestQuadroLinhaDeComando)
#include "tst_quadro_linhadecomando.moc"
