#include "forms/Tipolux1.h"

#include "data/ArquivoDados.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/controls/TSpeedButton.h"
#include "tests/support/core/FuseMount.h"
#include "tests/support/data/RecordFiles.h"
#include "tests/support/widgets/Controls.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/support/widgets/ServerWaitWatch.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <unistd.h>

using namespace RecordFiles;

namespace {

QString nameIn(const QString& path)
{
    TRegistroCliente r{};
    return LerArquivo(path, r) ? textoDoSlot(r, SlotNome) : QString();
}

} // namespace

// The window's jobs on a server that stops answering, through a FUSE mount
// (tests/forms/hangfs.py) that holds the calls the test names until it lets
// them go, as a stopped smbd holds smbnetfs and gvfs. While the window waits
// it keeps answering; after a second a box offers to stop waiting. Stopping
// keeps the typing and the file as it was; a server that comes back lets
// the save finish.
class TestServidorParado : public QObject {
    Q_OBJECT

    QTemporaryDir m_servidor; // the server's own folder, behind the mount
    QTemporaryDir m_controle;
    std::optional<FuseMount> m_fuse;
    std::optional<CurrentDirectoryGuard> m_start;
    std::unique_ptr<TFormTipolux> m_form;
    QList<std::optional<QString>> m_answers;
    QStringList m_messages;
    QStringList m_questions;
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    const MessageBoxQuestionResponder m_asker{[this](const QString& text) {
        m_questions << text;
        return false;
    }};
    const FileDialogAnswerer m_answerer{[this](TFileDialog::Kind, const QString&) {
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }};

    QString controlFile() const { return m_controle.filePath(QStringLiteral("segurar")); }
    // The server holds every call of these kinds ("read", "fsync", "all")
    // until answer().
    void hold(const QString& calls) const
    {
        QFile file(controlFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(calls.toUtf8());
    }
    void answer() const { QFile::remove(controlFile()); }
    QString onServer(const QString& name) const { return m_servidor.filePath(name); }
    QString throughTheMount(const QString& name) const
    {
        return QDir(m_fuse->point()).filePath(name);
    }

    TEdit* nameField() const { return control<TEdit>(*m_form, "Edit1"); }
    void type(const QString& text) const
    {
        nameField()->selectAll();
        QTest::keyClicks(nameField(), text);
    }
    void ctrlS() const { QTest::keyClick(nameField(), Qt::Key_S, Qt::ControlModifier); }
    void openThroughTheDialog(const QString& file)
    {
        m_answers << file;
        QTest::mouseClick(control<TSpeedButton>(*m_form, "SBAbrir"), Qt::LeftButton);
    }

    // While `command` waits on the held server: the box is stopped at once,
    // or the server answers 300 ms after it shows. Checks that the window
    // answered throughout and that the box came after about a second.
    void whileHeld(const QString& calls, bool stop, const std::function<void()>& command)
    {
        hold(calls);
        const WhenTheBoxShows box([this, stop](QDialog& shown) {
            if (stop)
                QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("Stop")),
                                  Qt::LeftButton);
            else
                QTimer::singleShot(300, [this] { answer(); });
        });
        const Ticker ticker;
        QElapsedTimer since;
        since.start();
        command();
        const qint64 took = since.elapsed();
        answer();
        QVERIFY2(box.shownAfter() >= 950 && box.shownAfter() < 5000,
                 qPrintable(QString::number(box.shownAfter())));
        QVERIFY2(ticker.answeredThroughout(took), qPrintable(ticker.summary()));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The keys go to the window again once the box is gone.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

private slots:
    void initTestCase()
    {
        if (const QString unavailable = FuseMount::unavailable(); !unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        QVERIFY(writeFile(onServer(QStringLiteral("montado")), QByteArray()));
        m_fuse.emplace(QStringLiteral(HANGFS_PY), m_servidor.path(), controlFile());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(throughTheMount(QStringLiteral("montado"))), 10000);
    }

    void cleanupTestCase()
    {
        answer();
        m_fuse.reset();
    }

    void init()
    {
        m_start.emplace(QDir::tempPath());
        m_form = std::make_unique<TFormTipolux>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_answers.clear();
        m_messages.clear();
        m_questions.clear();
    }
    void cleanup()
    {
        answer();
        m_form.reset();
        m_start.reset();
    }

    // Ctrl+S on a job while the server holds the compare before the save
    // (read), the hidden copy's sync (fsync, after the copy is written and
    // before it takes the job's place) or everything. The typing stays in
    // the window either way. Once the server answers again, a save waited
    // for holds the typing; a save given up on leaves the job as it was, also
    // after the server comes back, and leaves no hidden copy. The next Ctrl+S
    // saves without a question: the window knows what the job holds.
    void aHungSaveLeavesTheWindowAnswering_data()
    {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("stop");
        for (const char* calls : {"read", "fsync", "all"}) {
            QTest::addRow("%s, server back", calls) << QString::fromLatin1(calls) << false;
            QTest::addRow("%s, stopped", calls) << QString::fromLatin1(calls) << true;
        }
    }
    void aHungSaveLeavesTheWindowAnswering()
    {
        QFETCH(QString, calls);
        QFETCH(bool, stop);
        const QString name = QStringLiteral("salvar-%1-%2.DGR").arg(calls).arg(int(stop));
        QVERIFY(writeRecord(onServer(name), {{"Nome", QStringLiteral("Maria")}}));
        openThroughTheDialog(throughTheMount(name));
        QCOMPARE(nameField()->text(), QStringLiteral("Maria"));
        type(QStringLiteral("Maria Souza"));

        whileHeld(calls, stop, [this] { ctrlS(); });
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(nameField()->text(), QStringLiteral("Maria Souza"));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        if (stop) {
            // The save given up on ends once the server answers, and takes
            // no further step: its hidden copy goes, the job stays.
            QTRY_VERIFY_WITH_TIMEOUT(hiddenCopies(m_servidor.path(), name).isEmpty(), 10000);
            QTest::qWait(200);
            QCOMPARE(nameIn(onServer(name)), QStringLiteral("Maria"));
            ctrlS();
        }
        QCOMPARE(nameIn(onServer(name)), QStringLiteral("Maria Souza"));
        type(QStringLiteral("Maria Souza de Curitiba"));
        ctrlS();
        QCOMPARE(nameIn(onServer(name)), QStringLiteral("Maria Souza de Curitiba"));
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('|')));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        QCOMPARE(hiddenCopies(m_servidor.path(), name), QStringList());
    }

    // Opening a job while the server holds the look for it (getattr) or the
    // read of its record. Waited for, the job shows, and the window knows
    // what it read: Ctrl+S then saves without a question. Given up on, the
    // window keeps the typing, and Ctrl+S onto the job it never read asks
    // before writing over it.
    void aHungOpenLeavesTheWindowAnswering_data()
    {
        QTest::addColumn<QString>("calls");
        QTest::addColumn<bool>("stop");
        for (const char* calls : {"getattr", "read"}) {
            QTest::addRow("%s, server back", calls) << QString::fromLatin1(calls) << false;
            QTest::addRow("%s, stopped", calls) << QString::fromLatin1(calls) << true;
        }
    }
    void aHungOpenLeavesTheWindowAnswering()
    {
        QFETCH(QString, calls);
        QFETCH(bool, stop);
        const QString name = QStringLiteral("abrir-%1-%2.DGR").arg(calls).arg(int(stop));
        QVERIFY(writeRecord(onServer(name), {{"Nome", QStringLiteral("Joana")}}));
        type(QStringLiteral("digitado antes"));

        whileHeld(calls, stop, [&] { openThroughTheDialog(throughTheMount(name)); });
        if (QTest::currentTestFailed())
            return;

        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('|')));
        QCOMPARE(nameField()->text(),
                 stop ? QStringLiteral("digitado antes") : QStringLiteral("Joana"));
        if (!stop)
            type(QStringLiteral("Joana Lima"));
        ctrlS();
        QCOMPARE(m_questions.size(), stop ? 1 : 0);
        QCOMPARE(nameIn(onServer(name)),
                 stop ? QStringLiteral("Joana") : QStringLiteral("Joana Lima"));
    }
};

TIPOLUX_TEST_MAIN(TestServidorParado)
#include "tst_servidorparado.moc"
