#include "tests/support/core/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A build without Debian's hardening (the sanitizer and fuzzing builds, or
// one configured with it off) still makes a package, but not the one Debian
// gets: its protections and lintian's view of them are checked only where the
// build has them.
constexpr const char* kNotHardened = "this build is not hardened (TIPOLUX_DEBIAN_HARDENING is off)";

// Packaging tools, run to their end with both outputs together; building
// the package can take minutes on a loaded machine.
ToolRunner packageTool(const QByteArray& programa)
{
    ToolRunner ferramenta(programa);
    ferramenta.mergingErrors();
    return ferramenta;
}

constexpr int kEspera = 240000;

} // namespace

// Builds the Debian package from this build folder, unpacks it into a
// temporary root with dpkg -x and checks what it would install.
class TestDgrPacote : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_raiz;
    QString m_pacote;

    // One field of the package's control file, as dpkg-deb reads it.
    ToolResult controlField(const QString& campo) const
    {
        return packageTool("dpkg-deb")
            .run({QStringLiteral("-f"), m_pacote, campo}, QString(), kEspera);
    }

private slots:
    void initTestCase()
    {
        for (const char* ferramenta : {"cpack", "dpkg", "dpkg-deb"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(ferramenta)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed; the package cannot be built "
                                                "or unpacked here")
                                     .arg(QLatin1String(ferramenta))));
        }
        if (QByteArray(TIPOLUX_PACKAGE_MAINTAINER).isEmpty())
            QSKIP("this build names no package maintainer (TIPOLUX_PACKAGE_MAINTAINER), and "
                  "cpack makes no package without one");
        QVERIFY(m_dir.isValid());
        const ToolResult cpack = packageTool("cpack").run(
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(TIPOLUX_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
             m_dir.filePath(QStringLiteral("pacote"))},
            QString(), kEspera);
        QVERIFY2(cpack.succeeded(), qPrintable(cpack.summary()));
        const QStringList pacotes =
            QDir(m_dir.filePath(QStringLiteral("pacote"))).entryList({QStringLiteral("*.deb")});
        QCOMPARE(pacotes.size(), 1);
        m_pacote = m_dir.filePath(QStringLiteral("pacote/") + pacotes.first());
        m_raiz = m_dir.filePath(QStringLiteral("raiz"));
        const ToolResult dpkg =
            packageTool("dpkg").run({QStringLiteral("-x"), m_pacote, m_raiz}, QString(), kEspera);
        QVERIFY2(dpkg.succeeded(), qPrintable(dpkg.summary()));
    }

    void programsAreInstalled_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::newRow("tool") << QStringLiteral("usr/bin/tipolux-dgr");
        QTest::newRow("window program") << QStringLiteral("usr/bin/tipolux");
        QTest::newRow("job board") << QStringLiteral("usr/bin/tipolux-quadro");
    }
    void programsAreInstalled()
    {
        QFETCH(QString, programa);
        const QFileInfo info(m_raiz + QLatin1Char('/') + programa);
        QVERIFY2(info.isFile(), qPrintable(info.filePath()));
        QVERIFY(info.isExecutable());
    }

    void installedToolRuns()
    {
        const ToolResult r =
            packageTool(QFile::encodeName(m_raiz + QStringLiteral("/usr/bin/tipolux-dgr")))
                .run({QStringLiteral("--version")}, QString(), kEspera);
        QVERIFY2(r.succeeded(), qPrintable(r.summary()));
        QVERIFY(r.outBytes.startsWith("tipolux-dgr "));
    }

    void theDesktopEntryStartsTipoluxForDataFiles()
    {
        QFile entrada(m_raiz + QStringLiteral("/usr/share/applications/tipolux.desktop"));
        QVERIFY(entrada.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList linhas = QString::fromUtf8(entrada.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(linhas.first(), QStringLiteral("[Desktop Entry]"));
        for (const QString& esperada :
             {QStringLiteral("Type=Application"), QStringLiteral("Name=Tipolux"),
              QStringLiteral("Exec=tipolux %f"), QStringLiteral("Icon=tipolux"),
              QStringLiteral("Categories=Office;"),
              QStringLiteral("MimeType=application/x-tipolux-dgr;")})
            QVERIFY2(linhas.contains(esperada), qPrintable(esperada));
        QVERIFY(
            linhas.contains(QStringLiteral("Comment[pt_BR]=Controle de clientes e serviços para "
                                           "gráficas: convites, cartões e etiquetas")));
    }

    // What the desktop and Debian look for, each where they look.
    void desktopAndDebianFilesAreWhereTheyAreLookedFor_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QByteArray>("inicio");
        QTest::newRow("data file type")
            << QStringLiteral("usr/share/mime/packages/tipolux.xml") << QByteArray("<?xml");
        QTest::newRow("AppStream")
            << QStringLiteral("usr/share/metainfo/br.com.tipolux.tipolux.metainfo.xml")
            << QByteArray("<?xml");
        QTest::newRow("job board's AppStream")
            << QStringLiteral("usr/share/metainfo/br.com.tipolux.quadro.metainfo.xml")
            << QByteArray("<?xml");
        QTest::newRow("job board's entry")
            << QStringLiteral("usr/share/applications/tipolux-quadro.desktop")
            << QByteArray("[Desktop Entry]");
        QTest::newRow("job board's icon")
            << QStringLiteral("usr/share/icons/hicolor/scalable/apps/tipolux-quadro.svg")
            << QByteArray("<svg");
        QTest::newRow("type icon") << QStringLiteral("usr/share/icons/hicolor/scalable/mimetypes/"
                                                     "application-x-tipolux-dgr.svg")
                                   << QByteArray("<svg");
        QTest::newRow("type icon, 48 pixels")
            << QStringLiteral("usr/share/icons/hicolor/48x48/mimetypes/"
                              "application-x-tipolux-dgr.png")
            << QByteArray("\x89PNG");
        QTest::newRow("program icon, 48 pixels")
            << QStringLiteral("usr/share/icons/hicolor/48x48/apps/tipolux.png")
            << QByteArray("\x89PNG");
        QTest::newRow("manual page")
            << QStringLiteral("usr/share/man/man1/tipolux.1.gz") << QByteArray("\x1f\x8b");
        QTest::newRow("copyright")
            << QStringLiteral("usr/share/doc/tipolux/copyright") << QByteArray("Format: ");
        QTest::newRow("change log")
            << QStringLiteral("usr/share/doc/tipolux/changelog.gz") << QByteArray("\x1f\x8b");
    }
    void desktopAndDebianFilesAreWhereTheyAreLookedFor()
    {
        QFETCH(QString, arquivo);
        QFETCH(QByteArray, inicio);
        QFile instalado(m_raiz + QLatin1Char('/') + arquivo);
        QVERIFY2(instalado.open(QIODevice::ReadOnly), qPrintable(arquivo));
        QVERIFY(instalado.read(inicio.size()) == inicio);
    }

    void theIconIsAScalablePicture()
    {
        QFile icone(m_raiz + QStringLiteral("/usr/share/icons/hicolor/scalable/apps/tipolux.svg"));
        QVERIFY(icone.open(QIODevice::ReadOnly));
        QVERIFY(icone.readAll().contains("<svg"));
    }

    void controlFieldsHoldTheirValues_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QByteArray>("valor");
        QTest::newRow("window programs of the X desktop")
            << QStringLiteral("Section") << QByteArray("x11");
        QTest::newRow("priority") << QStringLiteral("Priority") << QByteArray("optional");
        QTest::newRow("the maintainer the build names")
            << QStringLiteral("Maintainer") << QByteArray(TIPOLUX_PACKAGE_MAINTAINER);
    }
    void controlFieldsHoldTheirValues()
    {
        QFETCH(QString, campo);
        QFETCH(QByteArray, valor);
        const ToolResult r = controlField(campo);
        QVERIFY2(r.succeeded(), qPrintable(r.summary()));
        QCOMPARE(r.outBytes.trimmed(), valor);
    }

    // Every installed program has its manual page, in English and in
    // Brazilian Portuguese, under its own name and with the version filled
    // in, and each page names every option its program's --help shows (for
    // tipolux-dgr, every command's too).
    void everyProgramHasItsManualPage_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("pasta");
        const QStringList programas =
            QDir(m_raiz + QStringLiteral("/usr/bin")).entryList(QDir::Files);
        QVERIFY(!programas.isEmpty());
        for (const QString& programa : programas) {
            QTest::addRow("%s, English", qPrintable(programa)) << programa << "man1";
            QTest::addRow("%s, Portuguese", qPrintable(programa)) << programa << "pt_BR/man1";
        }
    }
    void everyProgramHasItsManualPage()
    {
        QFETCH(QString, programa);
        QFETCH(QString, pasta);
        const ToolResult r = packageTool("gzip").run(
            {QStringLiteral("-dc"), m_raiz + QStringLiteral("/usr/share/man/") + pasta +
                                        QLatin1Char('/') + programa + QStringLiteral(".1.gz")},
            QString(), kEspera);
        QVERIFY2(r.succeeded(), qPrintable(r.summary()));
        const QByteArray& pagina = r.outBytes;
        const QByteArray titulo = pagina.left(pagina.indexOf('\n'));
        const QByteArray nome = programa.toUpper().replace(u'-', QStringLiteral("\\-")).toUtf8();
        QVERIFY2(titulo.startsWith(".TH " + nome + " 1 "), titulo.constData());
        QVERIFY2(titulo.contains("\"Tipolux " TIPOLUX_VERSAO "\""), titulo.constData());

        const QByteArray executavel =
            QFile::encodeName(m_raiz + QStringLiteral("/usr/bin/") + programa);
        QList<QStringList> ajudas{{QStringLiteral("--help")}};
        if (programa == QLatin1String("tipolux-dgr"))
            for (const char* comando : {"show", "export", "find", "agenda", "check"})
                ajudas.append({QString::fromLatin1(comando), QStringLiteral("--help")});
        const QString texto =
            QString::fromUtf8(pagina).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        for (const QStringList& argumentos : ajudas) {
            const ToolResult ajuda = packageTool(executavel).run(argumentos, QString(), kEspera);
            QVERIFY2(ajuda.succeeded(), qPrintable(ajuda.summary()));
            QRegularExpressionMatchIterator opcoes =
                QRegularExpression(QStringLiteral("^\\s+(?:(-\\w), )?(--[\\w-]+)"),
                                   QRegularExpression::MultilineOption)
                    .globalMatch(ajuda.out);
            QVERIFY(opcoes.hasNext());
            while (opcoes.hasNext()) {
                const QRegularExpressionMatch opcao = opcoes.next();
                for (const QString& nomeDaOpcao : {opcao.captured(1), opcao.captured(2)})
                    QVERIFY2(
                        nomeDaOpcao.isEmpty() || texto.contains(nomeDaOpcao),
                        qPrintable(argumentos.join(u' ') + QStringLiteral(": ") + nomeDaOpcao));
            }
        }
    }

    // The programs carry the protections Debian builds its packages with,
    // read from the programs themselves.
    void programsCarryDebiansProtections_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("marca");
        const struct {
            const char* nome;
            const char* opcao;
            const char* marca;
        } protecoes[] = {
            {"read-only relocations", "--program-headers", "^\\s*GNU_RELRO\\s"},
            {"bound at start", "--dynamic", "\\(FLAGS\\)\\s+BIND_NOW"},
            {"position-independent", "--dynamic", "\\(FLAGS_1\\)\\s+Flags:.* PIE"},
            {"stack protector", "--dyn-syms", "\\s__stack_chk_fail@"},
            {"fortified libc calls", "--dyn-syms", "\\s__(?!stack_)\\w+_chk@"},
        };
        for (const char* programa : {"tipolux", "tipolux-dgr", "tipolux-quadro"}) {
            for (const auto& protecao : protecoes)
                QTest::addRow("%s, %s", programa, protecao.nome)
                    << QString::fromLatin1(programa) << QString::fromLatin1(protecao.opcao)
                    << QString::fromLatin1(protecao.marca);
        }
    }
    void programsCarryDebiansProtections()
    {
        QFETCH(QString, programa);
        QFETCH(QString, opcao);
        QFETCH(QString, marca);
        if (!TIPOLUX_HARDENED)
            QSKIP(kNotHardened);
        if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
            QSKIP("readelf is not installed (Debian package binutils)");
        const ToolResult r = packageTool("readelf").run(
            {QStringLiteral("--wide"), opcao, m_raiz + QStringLiteral("/usr/bin/") + programa},
            QString(), kEspera);
        QVERIFY2(r.succeeded(), qPrintable(r.summary()));
        const QRegularExpression procurada(marca, QRegularExpression::MultilineOption);
        QVERIFY2(procurada.match(r.out).hasMatch(), qPrintable(marca));
    }

    // The package depends on the libraries the programs link, on the fonts
    // the windows are measured and drawn in and on the icon theme its icons
    // sit in, and on nothing the programs dropped.
    void thePackageDependsOnWhatTheProgramsUse_data()
    {
        QTest::addColumn<QByteArray>("pacote");
        QTest::addColumn<bool>("depende");
        for (const char* biblioteca : {"libqt6core6", "libc6", "libstdc++6"})
            QTest::newRow(biblioteca) << QByteArray(biblioteca) << true;
        for (const char* pacote : {"libqt6gui6", "libqt6widgets6", "libqt6printsupport6",
                                   "fonts-liberation", "fonts-dejavu-core", "hicolor-icon-theme"})
            QTest::newRow(pacote) << QByteArray(pacote) << true;
        QTest::newRow("SVG, drawn at build time") << QByteArray("libqt6svg6") << false;
    }
    void thePackageDependsOnWhatTheProgramsUse()
    {
        QFETCH(QByteArray, pacote);
        QFETCH(bool, depende);
        const ToolResult depends = controlField(QStringLiteral("Depends"));
        QVERIFY2(depends.succeeded(), qPrintable(depends.summary()));
        const QByteArray& campo = depends.outBytes;
        QStringList nomes;
        for (const QByteArray& item : campo.trimmed().split(','))
            nomes << QString::fromUtf8(item.trimmed().split(' ').first());
        QVERIFY2(nomes.contains(QString::fromUtf8(pacote)) == depende, campo.constData());
        const ToolResult recommends = controlField(QStringLiteral("Recommends"));
        QVERIFY2(recommends.succeeded(), qPrintable(recommends.summary()));
        const QByteArray& recomendados = recommends.outBytes;
        QVERIFY2(!recomendados.contains(pacote), recomendados.constData());
    }

    // Packed again later, from the same build into the same folder, without
    // SOURCE_DATE_EPOCH in the environment: the same bytes, both packages
    // (every file carries the release's time, and the archives list them in
    // one order). The same folder: CMake 3.25 writes the -dbgsym package's
    // md5sums with the folder's absolute path in them.
    void packingAgainGivesTheSameBytes()
    {
        const QString pacote = m_dir.filePath(QStringLiteral("pacote"));
        const QStringList nomes{"tipolux-dbgsym_" TIPOLUX_VERSAO "_amd64.ddeb",
                                "tipolux_" TIPOLUX_VERSAO "_amd64.deb"};
        QList<QByteArray> antes;
        for (const QString& nome : nomes) {
            QFile arquivo(pacote + QLatin1Char('/') + nome);
            QVERIFY2(arquivo.open(QIODevice::ReadOnly), qPrintable(nome));
            antes.append(arquivo.readAll());
        }
        QTest::qWait(1100); // the clock's second has changed
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("SOURCE_DATE_EPOCH"));
        const ToolResult cpack = packageTool("cpack").withEnvironment(ambiente).run(
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(TIPOLUX_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), pacote},
            QString(), kEspera);
        QVERIFY2(cpack.succeeded(), qPrintable(cpack.summary()));
        for (qsizetype i = 0; i < nomes.size(); ++i) {
            QFile depois(pacote + QLatin1Char('/') + nomes[i]);
            QVERIFY(depois.open(QIODevice::ReadOnly));
            QVERIFY2(depois.readAll() == antes[i], qPrintable(nomes[i]));
        }
    }

    // The debugging information left the programs for the -dbgsym package,
    // one file per program under its build id, where gdb looks for it.
    void theDebuggingInformationIsInTheDbgsymPackage()
    {
        const QString ddeb =
            m_dir.filePath(QStringLiteral("pacote/tipolux-dbgsym_" TIPOLUX_VERSAO "_amd64.ddeb"));
        const ToolResult conteudo =
            packageTool("dpkg-deb").run({QStringLiteral("-c"), ddeb}, QString(), kEspera);
        QVERIFY2(conteudo.succeeded(), qPrintable(conteudo.summary()));
        for (const char* programa : {"tipolux", "tipolux-dgr", "tipolux-quadro"}) {
            const QString caminho = m_raiz + QStringLiteral("/usr/bin/") + QLatin1String(programa);
            const ToolResult notas = packageTool("readelf").run(
                {QStringLiteral("--notes"), QStringLiteral("--debug-dump=info"), caminho},
                QString(), kEspera);
            QVERIFY2(notas.succeeded(), qPrintable(notas.summary()));
            const QRegularExpressionMatch id =
                QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]{2})([0-9a-f]+)"))
                    .match(notas.out);
            QVERIFY2(id.hasMatch(), programa);
            QVERIFY2(!notas.out.contains(QLatin1String("DW_TAG_compile_unit")), programa);
            QVERIFY2(conteudo.out.contains(QStringLiteral("/usr/lib/debug/.build-id/%1/%2.debug")
                                               .arg(id.captured(1), id.captured(2))),
                     programa);
        }
    }

    // Debian's own checker finds nothing it would warn about, down to its
    // informational and pedantic notes; what it reports but the package
    // keeps is overridden in the package, with its reason.
    void lintianIsClean()
    {
        if (!TIPOLUX_HARDENED)
            QSKIP(kNotHardened);
        if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
            QSKIP("lintian is not installed");
        const ToolResult r = packageTool("lintian").run(
            {QStringLiteral("--fail-on"), QStringLiteral("error,warning,info,pedantic"),
             QStringLiteral("--display-info"), QStringLiteral("--pedantic"), m_pacote},
            QString(), kEspera);
        QVERIFY2(r.succeeded(), qPrintable(r.summary()));
        for (const QByteArray& linha : r.outBytes.split('\n'))
            QVERIFY2(!(linha.size() > 2 && linha[1] == ':'), linha.constData());
    }
};

QTEST_GUILESS_MAIN(TestDgrPacote)
#include "tst_dgr_pacote.moc"
