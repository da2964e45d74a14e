#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool rodar(const QString& programa, const QStringList& argumentos, QByteArray* saida = nullptr)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    const bool ok = processo.waitForFinished(240000) &&
                    processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
    const QByteArray texto = processo.readAll();
    if (saida)
        *saida = texto;
    if (!ok)
        qWarning("%s falhou:\n%s", qPrintable(programa), texto.constData());
    return ok;
}

} // namespace

// Builds the Debian package from this build folder, unpacks it into a
// temporary root with dpkg -x and checks what it would install.
class TestPacote : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_raiz;
    QString m_pacote;

private slots:
    void initTestCase()
    {
        for (const char* ferramenta : {"cpack", "dpkg", "dpkg-deb"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(ferramenta)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed; the package cannot be built "
                                                "or unpacked here")
                                     .arg(QLatin1String(ferramenta))));
        }
        QVERIFY(m_dir.isValid());
        QVERIFY(rodar(QStringLiteral("cpack"),
                      {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                       QStringLiteral(TIPOLUX_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                       m_dir.filePath(QStringLiteral("pacote"))}));
        const QStringList pacotes =
            QDir(m_dir.filePath(QStringLiteral("pacote"))).entryList({QStringLiteral("*.deb")});
        QCOMPARE(pacotes.size(), 1);
        m_pacote = m_dir.filePath(QStringLiteral("pacote/") + pacotes.first());
        m_raiz = m_dir.filePath(QStringLiteral("raiz"));
        QVERIFY(rodar(QStringLiteral("dpkg"), {QStringLiteral("-x"), m_pacote, m_raiz}));
    }

    void programsAreInstalled_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::newRow("tool") << QStringLiteral("usr/bin/tipolux-dgr");
        if (TIPOLUX_COM_JANELA)
            QTest::newRow("window program") << QStringLiteral("usr/bin/tipolux");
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
        QByteArray saida;
        QVERIFY(rodar(m_raiz + QStringLiteral("/usr/bin/tipolux-dgr"),
                      {QStringLiteral("--version")}, &saida));
        QVERIFY(saida.startsWith("tipolux-dgr "));
    }

    void desktopEntry()
    {
        QFile entrada(m_raiz + QStringLiteral("/usr/share/applications/tipolux.desktop"));
        QVERIFY(entrada.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList linhas = QString::fromUtf8(entrada.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(linhas.first(), QStringLiteral("[Desktop Entry]"));
        for (const QString& esperada :
             {QStringLiteral("Type=Application"), QStringLiteral("Name=Tipolux"),
              QStringLiteral("Exec=tipolux"), QStringLiteral("Icon=tipolux"),
              QStringLiteral("Categories=Office;")})
            QVERIFY2(linhas.contains(esperada), qPrintable(esperada));
        QVERIFY(linhas.contains(QStringLiteral("Comment=Controle de clientes e serviços para "
                                               "gráficas: convites, cartões e etiquetas")));
    }

    void icon()
    {
        if (!TIPOLUX_ICONE_EXISTE)
            QSKIP("the program icon is not in the source tree yet");
        QFile icone(m_raiz + QStringLiteral("/usr/share/icons/hicolor/scalable/apps/tipolux.svg"));
        QVERIFY(icone.open(QIODevice::ReadOnly));
        QVERIFY(icone.readAll().contains("<svg"));
    }

    void debianFields()
    {
        QByteArray campos;
        QVERIFY(rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_pacote}, &campos));
        QVERIFY(campos.contains("Package: tipolux\n"));
        for (const char* biblioteca :
             {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6", "libqt6svg6"})
            QVERIFY2(campos.contains(biblioteca), biblioteca);
    }
};

QTEST_GUILESS_MAIN(TestPacote)
#include "tst_dgr_pacote.moc"
