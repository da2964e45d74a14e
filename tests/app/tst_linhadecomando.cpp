#include "tests/support/core/EnvironmentGuards.h"
#include "tests/support/core/RawNames.h"
#include "tests/support/core/ToolRunner.h"
#include "tests/support/data/RecordFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

const char kUso[] = "Uso: tipolux [opções do Qt] [--] [ARQUIVO]\n";
const QString kDica = QStringLiteral("tipolux: use \"tipolux --help\" para ver as opções.\n");

QString recusa(const QString& motivo)
{
    return QStringLiteral("tipolux: ") + motivo + u'\n' + kDica;
}

// As over a remote shell with no display: the variables that would give the
// toolkit one are taken away for the run and put back after it.
struct SemTela {
    const EnvironmentVariable display{"DISPLAY", QByteArray()};
    const EnvironmentVariable waylandDisplay{"WAYLAND_DISPLAY", QByteArray()};
    const EnvironmentVariable platform{"QT_QPA_PLATFORM", QByteArray()};
};

} // namespace

// The program's own command line, run as the desktop or a shell runs it: the
// built program and the one "cmake --install" puts in a prefix, each given
// these exact bytes as its argv. Every case here ends without a window: the
// help, the version, and a command line that cannot be run, which must leave
// the folder as it was, nothing created or opened (tests/e2e opens files
// named on the command line).
class TestLinhaDeComando : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray m_instalado;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The toolkit wants a private runtime folder and says so on standard
        // error where it has none.
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

        const ToolResult instalacao = ToolRunner("cmake").mergingErrors().run(
            {QStringLiteral("--install"), QStringLiteral(TIPOLUX_BUILD_DIR),
             QStringLiteral("--prefix"), m_dir.filePath(QStringLiteral("prefixo"))},
            QString(), 120000);
        QVERIFY2(instalacao.succeeded(), qPrintable(instalacao.summary()));
        m_instalado = QFile::encodeName(m_dir.filePath(QStringLiteral("prefixo/bin/tipolux")));
    }

    void eachCommandLineGivesItsCodeAndTexts_data()
    {
        QTest::addColumn<QByteArray>("programa");
        QTest::addColumn<QList<QByteArray>>("argumentos");
        QTest::addColumn<int>("codigo");
        // The start of standard output, and all of standard error.
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("erros");
        QTest::addColumn<bool>("semTela");

        struct Caso {
            const char* nome;
            QList<QByteArray> argumentos;
            int codigo;
            QString saida;
            QString erros;
            bool semTela = false;
        };
        const QString uso = QString::fromUtf8(kUso);
        const QString versao =
            QStringLiteral("tipolux " TIPOLUX_VERSAO "\n"
                           "Licença GPL-3.0-or-later: GNU GPL versão 3 ou posterior "
                           "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                           "Este programa é software livre: você pode alterá-lo e redistribuí-lo.\n"
                           "NÃO HÁ GARANTIA, na extensão máxima permitida pela lei.\n");
        const QList<Caso> casos = {
            {"--help", {"--help"}, 0, uso, {}},
            {"-h", {"-h"}, 0, uso, {}},
            {"--help after a name and a toolkit option",
             {"-style", "fusion", "existe.DGR", "--help"},
             0,
             uso,
             {}},
            {"--version", {"--version"}, 0, versao, {}},
            {"-v", {"-v"}, 0, versao, {}},
            {"two names",
             {"existe.DGR", "novo.DGR"},
             2,
             {},
             recusa(QStringLiteral(
                 "só um arquivo de cada vez; foram dados 2: \"existe.DGR\", \"novo.DGR\"."))},
            {"three names, one after --",
             {"a.DGR", "b.DGR", "--", "c.DGR"},
             2,
             {},
             recusa(QStringLiteral(
                 "só um arquivo de cada vez; foram dados 3: \"a.DGR\", \"b.DGR\", \"c.DGR\"."))},
            // After "--" even the toolkit's own options and ours are names.
            {"toolkit option after --",
             {"--", "-platform", "e.DGR"},
             2,
             {},
             recusa(QStringLiteral(
                 "só um arquivo de cada vez; foram dados 2: \"-platform\", \"e.DGR\"."))},
            {"--help after --",
             {"--", "--help", "existe.DGR"},
             2,
             {},
             recusa(QStringLiteral(
                 "só um arquivo de cada vez; foram dados 2: \"--help\", \"existe.DGR\"."))},
            // The toolkit takes its options and their values; what is left
            // is counted.
            {"a toolkit option's value is not a name",
             {"-style", "fusion", "-reverse", "existe.DGR", "novo.DGR"},
             2,
             {},
             recusa(QStringLiteral(
                 "só um arquivo de cada vez; foram dados 2: \"existe.DGR\", \"novo.DGR\"."))},
            {"a name from an old disk, shown readably",
             {"caf\xe9.DGR", "existe.DGR"},
             2,
             {},
             recusa(QStringLiteral(
                 "só um arquivo de cada vez; foram dados 2: \"café.DGR\", \"existe.DGR\"."))},
            {"unknown long option",
             {"--abrir", "existe.DGR"},
             2,
             {},
             recusa(QStringLiteral("opção desconhecida: \"--abrir\"."))},
            {"unknown option after a name",
             {"existe.DGR", "-x"},
             2,
             {},
             recusa(QStringLiteral("opção desconhecida: \"-x\"."))},
            {"unknown option after toolkit options",
             {"-platform", "offscreen", "-style", "fusion", "-nada"},
             2,
             {},
             recusa(QStringLiteral("opção desconhecida: \"-nada\"."))},
            {"a lone dash", {"-"}, 2, {}, recusa(QStringLiteral("opção desconhecida: \"-\"."))},
            // Answered before the toolkit starts, which would need a display.
            {"--help without a display", {"existe.DGR", "--help"}, 0, uso, {}, true},
            {"--version without a display", {"--version"}, 0, versao, {}, true},
            {"two names without a display",
             {"existe.DGR", "--", "-x.DGR"},
             2,
             {},
             recusa(QStringLiteral(
                 "só um arquivo de cada vez; foram dados 2: \"existe.DGR\", \"-x.DGR\".")),
             true},
        };
        const QList<std::pair<const char*, QByteArray>> programas = {
            {"built", QByteArrayLiteral(TIPOLUX)}, {"installed", m_instalado}};
        for (const auto& [onde, programa] : programas) {
            for (const Caso& caso : casos)
                QTest::addRow("%s, %s", caso.nome, onde)
                    << programa << caso.argumentos << caso.codigo << caso.saida << caso.erros
                    << caso.semTela;
        }
    }
    void eachCommandLineGivesItsCodeAndTexts()
    {
        QFETCH(QByteArray, programa);
        QFETCH(QList<QByteArray>, argumentos);
        QFETCH(int, codigo);
        QFETCH(QString, saida);
        QFETCH(QString, erros);
        QFETCH(bool, semTela);

        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QByteArray existe = QFile::encodeName(pasta.filePath(QStringLiteral("existe.DGR")));
        const QByteArray registro = RecordFiles::recordBytes({{"Nome", QStringLiteral("Maria")}});
        QVERIFY(RawNames::writeFile(existe, registro));

        std::optional<SemTela> tela;
        if (semTela)
            tela.emplace();
        const ToolResult r = ToolRunner(programa).runBytes(argumentos, pasta.path());
        tela.reset();
        QCOMPARE(r.err, erros);
        QCOMPARE(r.exitCode, codigo);
        QVERIFY2(r.out.startsWith(saida), qPrintable(r.out));
        if (saida.isEmpty())
            QCOMPARE(r.out, QString());
        QCOMPARE(RawNames::entries(QFile::encodeName(pasta.path())),
                 QList<QByteArray>{"existe.DGR"});
        QFile arquivo(pasta.filePath(QStringLiteral("existe.DGR")));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QCOMPARE(arquivo.readAll(), registro);
    }
};

QTEST_GUILESS_MAIN(TestLinhaDeComando)
#include "tst_linhadecomando.moc"
