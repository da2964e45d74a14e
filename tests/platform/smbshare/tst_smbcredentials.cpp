#include "platform/smbshare/CredentialSearch.h"
#include "platform/smbshare/SmbConnection.h"
#include "platform/smbshare/SmbnetfsAuth.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

Q_DECLARE_METATYPE(SmbCredentials::Source)

namespace {

// What the process wrote to its error output and through Qt's messages
// while it lived.
class CapturedOutput {
public:
    explicit CapturedOutput(const QString& file) : m_file(file)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd =
            ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
        s_messages.clear();
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                s_messages += text + QLatin1Char('\n');
            });
    }
    ~CapturedOutput()
    {
        qInstallMessageHandler(m_previous);
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    QByteArray all() const
    {
        std::fflush(stderr);
        QFile file(m_file);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll() + s_messages.toUtf8();
    }

private:
    static inline QString s_messages;
    QString m_file;
    int m_saved = -1;
    QtMessageHandler m_previous = nullptr;
};

void writeAuth(const QString& home, const QByteArray& text, QFile::Permissions permissions)
{
    QDir().mkpath(home + QStringLiteral("/.smb"));
    QFile file(home + QStringLiteral("/.smb/smbnetfs.auth"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

class TestSmbCredentials : public QObject {
    Q_OBJECT

private slots:
    void anAuthFileGivesTheLoginOfTheShare_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("share");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("workgroup");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("password");

        QTest::newRow("the default, quoted")
            << QByteArray("auth \"LOJA/balcao\" \"s3nha\"\n") << "SERVIDOR"
            << "trabalhos" << true << "LOJA"
            << "balcao" << QByteArray("s3nha");
        QTest::newRow("bare words, no workgroup") << QByteArray("auth balcao s3nha") << "SERVIDOR"
                                                  << "trabalhos" << true << ""
                                                  << "balcao" << QByteArray("s3nha");
        QTest::newRow("a quote and a space in the password")
            << QByteArray("auth \"balcao\" \"a \\\"b\\\" c\"\n") << "SERVIDOR"
            << "trabalhos" << true << ""
            << "balcao" << QByteArray("a \"b\" c");
        QTest::newRow("an empty password") << QByteArray("auth \"convidado\" \"\"\n") << "SERVIDOR"
                                           << "trabalhos" << true << ""
                                           << "convidado" << QByteArray();
        QTest::newRow("the computer's line before the default")
            << QByteArray("auth \"geral\" \"x\"\nauth \"servidor\" \"LOJA/caixa\" \"y\"\n")
            << "SERVIDOR"
            << "trabalhos" << true << "LOJA"
            << "caixa" << QByteArray("y");
        QTest::newRow("the share's line before the computer's")
            << QByteArray("auth \"SERVIDOR\" \"caixa\" \"y\"\n"
                          "auth \"SERVIDOR/Trabalhos\" \"gerente\" \"z\"\n")
            << "servidor"
            << "trabalhos" << true << ""
            << "gerente" << QByteArray("z");
        QTest::newRow("another share's line is not used")
            << QByteArray("auth \"SERVIDOR/fotos\" \"gerente\" \"z\"\n") << "SERVIDOR"
            << "trabalhos" << false << ""
            << "" << QByteArray();
        QTest::newRow("another computer's line is not used")
            << QByteArray("auth \"NAS\" \"caixa\" \"y\"\n") << "SERVIDOR"
            << "trabalhos" << false << ""
            << "" << QByteArray();
        QTest::newRow("comments and other lines")
            << QByteArray("# logins\n\ninclude \"outro\"\n  auth \"balcao\" \"s\" # fim\n")
            << "SERVIDOR"
            << "trabalhos" << true << ""
            << "balcao" << QByteArray("s");
        QTest::newRow("a quote left open: nothing")
            << QByteArray("auth \"balcao\" \"s3nha\n") << "SERVIDOR"
            << "trabalhos" << false << ""
            << "" << QByteArray();
        QTest::newRow("a word missing: nothing") << QByteArray("auth \"balcao\"\n") << "SERVIDOR"
                                                 << "trabalhos" << false << ""
                                                 << "" << QByteArray();
    }

    void anAuthFileGivesTheLoginOfTheShare()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, server);
        QFETCH(QString, share);
        QFETCH(bool, found);
        QFETCH(QString, workgroup);
        QFETCH(QString, user);
        QFETCH(QByteArray, password);

        QTemporaryDir home;
        writeAuth(home.path(), text, kOwnerOnly);
        const std::optional<SmbCredentials> login = SmbnetfsAuth::read(home.path(), server, share);
        QCOMPARE(login.has_value(), found);
        if (!login)
            return;
        QCOMPARE(login->source, SmbCredentials::Source::SmbnetfsAuth);
        QCOMPARE(login->workgroup, workgroup);
        QCOMPARE(login->user, user);
        QCOMPARE(login->password, password);
    }

    void anAuthFileOthersMayReadIsNotUsed()
    {
        QTemporaryDir home;
        writeAuth(home.path(), "auth \"balcao\" \"s3nha\"\n", kOwnerOnly | QFile::ReadOther);
        QVERIFY(!SmbnetfsAuth::read(home.path(), QStringLiteral("S"), QStringLiteral("t")));
        writeAuth(home.path(), "auth \"balcao\" \"s3nha\"\n", kOwnerOnly | QFile::ReadGroup);
        QVERIFY(!SmbnetfsAuth::read(home.path(), QStringLiteral("S"), QStringLiteral("t")));
    }

    void theLoginsAreTriedInTheirClientsOrderWithAGuestLast_data()
    {
        QTest::addColumn<SmbLocation::Via>("via");
        QTest::addColumn<bool>("authFile");
        QTest::addColumn<QList<SmbCredentials::Source>>("sources");

        using S = SmbCredentials::Source;
        QTest::newRow("smbnetfs with its file")
            << SmbLocation::Via::Smbnetfs << true << QList<S>{S::SmbnetfsAuth, S::Guest};
        QTest::newRow("gvfs, the file of the same user")
            << SmbLocation::Via::Gvfs << true << QList<S>{S::SmbnetfsAuth, S::Guest};
        QTest::newRow("cifs with nothing kept")
            << SmbLocation::Via::Cifs << false << QList<S>{S::Guest};
    }

    void theLoginsAreTriedInTheirClientsOrderWithAGuestLast()
    {
        QFETCH(SmbLocation::Via, via);
        QFETCH(bool, authFile);
        QFETCH(QList<SmbCredentials::Source>, sources);

        QTemporaryDir home;
        if (authFile)
            writeAuth(home.path(), "auth \"balcao\" \"s3nha\"\n", kOwnerOnly);
        SmbLocation location;
        location.via = via;
        location.server = QStringLiteral("SERVIDOR");
        location.share = QStringLiteral("trabalhos");
        location.user = QStringLiteral("balcao");
        // No desktop session here: the keyring is not asked.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QList<SmbCredentials::Source> tried;
        for (const SmbCredentials& login : credentialsToTry(location, home.path()))
            tried.append(login.source);
        QCOMPARE(tried, sources);
    }

    // The password given to the SMB library reaches no output of the
    // process, whether the server cannot be reached or its name is wrong.
    void aPasswordNeverReachesTheOutput_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::newRow("nothing listening") << "smb://127.0.0.1:9/trabalhos";
        QTest::newRow("a server name that is not one") << "smb://nome-que-nao-existe.invalid/x";
        QTest::newRow("no share") << "smb://127.0.0.1:9";
    }

    void aPasswordNeverReachesTheOutput()
    {
        QFETCH(QString, uri);
        QTemporaryDir dir;
        const QByteArray password = "senha-que-nao-aparece-7391";
        QByteArray output;
        int error = 0;
        {
            const CapturedOutput captured(dir.filePath(QStringLiteral("saida")));
            SmbCredentials login;
            login.source = SmbCredentials::Source::SmbnetfsAuth;
            login.user = QStringLiteral("balcao");
            login.password = password;
            SmbConnection connection(login);
            error = connection.reach(uri);
            QList<SmbConnection::Entry> entries;
            connection.list(uri, entries);
            qWarning("%s", qPrintable(qt_error_string(error)));
            output = captured.all();
        }
        QVERIFY(error != 0);
        QVERIFY2(!output.contains(password), output.constData());
        QVERIFY(!output.contains(QByteArray(password).toBase64()));
    }
};

QTEST_GUILESS_MAIN(TestSmbCredentials)
#include "tst_smbcredentials.moc"
