#include "forms/Tipolux1.h"

#include "data/ArquivoDados.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/controls/TSpeedButton.h"
#include "platform/widgets/diskbrowser/TFileListBox.h"
#include "platform/widgets/shell/Application.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "tests/support/core/Nobody.h"
#include "tests/support/core/PermissionRestorer.h"
#include "tests/support/data/LockFiles.h"
#include "tests/support/data/RecordFiles.h"
#include "tests/support/widgets/Controls.h"
#include "tests/support/widgets/HookGuards.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace RecordFiles;

namespace {

// An open command as the user gives it, on a job's path.
using Route = std::function<void(TFormTipolux& window, const QString& job)>;

QString pendingAnswer; // what the Open dialog is answered with

const Route byDialog = [](TFormTipolux& window, const QString& job) {
    pendingAnswer = job;
    QTest::mouseClick(control<TSpeedButton>(window, "SBAbrir"), Qt::LeftButton);
};
const Route byFileList = [](TFormTipolux& window, const QString& job) {
    QTest::keyClick(control<TEdit>(window, "Edit1"), Qt::Key_F8);
    auto* list = control<TFileListBox>(window, "FileListBox1");
    list->setDirectory(QFileInfo(job).path());
    const auto row = list->items().indexOf(QFileInfo(job).fileName());
    QVERIFY(row >= 0);
    const QPoint at = list->visualRect(list->model()->index(int(row), 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
};
// The command line, and the job board's Enter, which starts the program on the job.
const Route byCommandLine = [](TFormTipolux& window, const QString& job) {
    window.AbrirPeloNome(job);
};

void saveRecord(const QString& path, const QString& name)
{
    TRegistroCliente record{};
    gravarTextoNoSlot(record, SlotNome, name);
    GravarArquivo(path, record);
}

QByteArray sleeper()
{
    return QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("sleep")));
}

} // namespace

Q_DECLARE_METATYPE(Route)

// Told at open: a job that another counter has open asks first, naming them;
// the window's own lock follows the job it has open.
class TestPresenca : public QObject {
    Q_OBJECT
    QStringList m_questions;
    bool m_answer = false;
    QStringList m_messages;
    const MessageBoxQuestionResponder m_asker{[this](const QString& text) {
        m_questions << text;
        return m_answer;
    }};
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    const FileDialogAnswerer m_answerer{
        [](TFileDialog::Kind, const QString&) { return std::optional<QString>(pendingAnswer); }};
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CurrentDirectoryGuard> m_start;
    std::unique_ptr<TFormTipolux> m_form;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString edit(const char* name) const { return control<TEdit>(*m_form, name)->text(); }
    void open(const QString& job) { byDialog(*m_form, job); }
    bool holdsLock(const QString& job) const
    {
        return readFile(LockFiles::lockOf(job))
            .contains("\npid=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_start = std::make_unique<CurrentDirectoryGuard>(QDir::tempPath());
        saveRecord(path(QStringLiteral("ANTES.DGR")), QStringLiteral("Bruno"));
        saveRecord(path(QStringLiteral("CLIENTE.DGR")), QStringLiteral("Ana Lima"));
        m_form = std::make_unique<TFormTipolux>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_questions.clear();
        m_messages.clear();
    }
    void cleanup()
    {
        m_form.reset();
        m_start.reset();
        m_dir.reset();
    }

    // Another live counter's job asks first, whichever way it is opened,
    // naming who has it, where and since when. Going on opens it; Esc leaves
    // the window exactly as it was: fields, current name, working path, and
    // the lock of the job it had.
    void theQuestionNamesTheOtherCounter_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Ctrl+A, opened anyway") << byDialog << "CLIENTE.DGR" << true;
        QTest::newRow("Ctrl+A, cancelled") << byDialog << "CLIENTE.DGR" << false;
        QTest::newRow("file list, opened anyway") << byFileList << "CLIENTE.DGR" << true;
        QTest::newRow("file list, cancelled") << byFileList << "CLIENTE.DGR" << false;
        QTest::newRow("command line, opened anyway") << byCommandLine << "CLIENTE.DGR" << true;
        QTest::newRow("command line, cancelled") << byCommandLine << "CLIENTE.DGR" << false;
        // The other counter typed a new name that is not saved yet: Esc
        // creates nothing.
        QTest::newRow("Ctrl+A on a new name, cancelled") << byDialog << "NOVO.DGR" << false;
    }
    void theQuestionNamesTheOtherCounter()
    {
        QFETCH(Route, route);
        QFETCH(QString, job);
        QFETCH(bool, answer);
        const QString before = path(QStringLiteral("ANTES.DGR"));
        open(before);
        QVERIFY(m_questions.isEmpty());
        control<TEdit>(*m_form, "Edit2")->setText(QStringLiteral("digitado"));
        QTRY_VERIFY(holdsLock(before));
        const QByteArray others = LockFiles::lockText(LockFiles::otherMachine());
        QVERIFY(writeFile(LockFiles::lockOf(path(job)), others));
        const QStringList files = entries(m_dir->path());

        m_answer = answer;
        route(*m_form, path(job));
        QCOMPARE(m_questions.size(), 1);
        const QString& question = m_questions.first();
        const QDateTime since = QDateTime(QDate(2027, 1, 4), QTime(9, 30), Qt::UTC).toLocalTime();
        for (const QString& told :
             {job, QStringLiteral("Joana Prado (joana)"), QStringLiteral("\"balcao-2\""),
              since.toString(QStringLiteral("dd/MM/yyyy")),
              since.toString(QStringLiteral("HH:mm"))})
            QVERIFY2(question.contains(told),
                     qPrintable(told + QStringLiteral(" in: ") + question));
        QVERIFY(m_messages.isEmpty());

        const QString held = answer ? path(job) : before;
        QCOMPARE(m_form->OpenDialog1->FileName, held);
        QCOMPARE(m_form->CaminhoArquivo, held);
        QCOMPARE(edit("Edit1"), answer ? QStringLiteral("Ana Lima") : QStringLiteral("Bruno"));
        QCOMPARE(edit("Edit2"), answer ? QString() : QStringLiteral("digitado"));
        // The other counter's lock stays as it was, either way.
        QCOMPARE(readFile(LockFiles::lockOf(path(job))), others);
        if (answer) {
            QTRY_VERIFY(!QFile::exists(LockFiles::lockOf(before)));
        } else {
            QVERIFY(holdsLock(before));
            QCOMPARE(entries(m_dir->path()), files);
        }
    }

    // A lock whose owner is gone, a broken one and this window's own ask
    // nothing: the job opens at once, and the window takes the lock over.
    void noLiveOtherCounterAsksNothing_data()
    {
        QTest::addColumn<QString>("whose");
        QTest::newRow("a process killed with kill -9") << "killed";
        QTest::newRow("another machine, not refreshed for 10 minutes") << "old";
        QTest::newRow("not a lock") << "garbage";
        QTest::newRow("this window's own, reopened") << "own";
    }
    void noLiveOtherCounterAsksNothing()
    {
        QFETCH(QString, whose);
        const QString job = path(QStringLiteral("CLIENTE.DGR"));
        const QString lock = LockFiles::lockOf(job);
        if (whose == QLatin1String("killed")) {
            QProcess victim;
            victim.start(QString::fromLocal8Bit(sleeper()), {QStringLiteral("600")});
            QVERIFY(victim.waitForStarted());
            QVERIFY(
                writeFile(lock, LockFiles::lockText(LockFiles::thisMachine(victim.processId()))));
            ::kill(pid_t(victim.processId()), SIGKILL);
            QVERIFY(victim.waitForFinished());
        } else if (whose == QLatin1String("old")) {
            QVERIFY(writeFile(lock, LockFiles::lockText(LockFiles::otherMachine())));
            QVERIFY(backdate(lock, 10 * 60));
        } else if (whose == QLatin1String("garbage")) {
            QVERIFY(writeFile(lock, QByteArray("\x01\x02 nada", 7)));
        } else {
            open(job);
            QTRY_VERIFY(holdsLock(job));
            control<TEdit>(*m_form, "Edit1")->setText(QStringLiteral("digitado"));
        }
        open(job);
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('\n')));
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(edit("Edit1"), QStringLiteral("Ana Lima"));
        QTRY_VERIFY(holdsLock(job));
    }

    // The lock is a courtesy: a folder where it cannot be written opens the
    // job without a word, and saves it.
    void aFolderThatCannotHoldALockOpensWithoutAWord()
    {
        const QString folder = path(QStringLiteral("pasta"));
        QVERIFY(QDir().mkdir(folder));
        const QString job = folder + QStringLiteral("/CLIENTE.DGR");
        saveRecord(job, QStringLiteral("Ana Lima"));
        const PermissionRestorer restore(folder);
        // Its files may be written, but no file may be made there.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        open(job);
        control<TEdit>(*m_form, "Edit1")->setText(QStringLiteral("Ana Lima Souza"));
        QTest::keyClick(control<TEdit>(*m_form, "Edit1"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('\n')));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        m_form.reset();
        QCOMPARE(entries(folder), QStringList{QStringLiteral("CLIENTE.DGR")});
        TRegistroCliente saved{};
        QVERIFY(LerArquivo(job, saved));
        QCOMPARE(textoDoSlot(saved, SlotNome), QStringLiteral("Ana Lima Souza"));
    }

    // One lock, for the job the window has open: opening another job moves
    // it, New takes it away, and closing the window leaves no hidden file.
    void theLockGoesWithTheJobTheWindowHasOpen()
    {
        const QString first = path(QStringLiteral("ANTES.DGR"));
        const QString second = path(QStringLiteral("CLIENTE.DGR"));
        open(first);
        QTRY_VERIFY(holdsLock(first));
        open(second);
        QTRY_VERIFY(holdsLock(second));
        QVERIFY(!QFile::exists(LockFiles::lockOf(first)));
        QTest::keyClick(control<TEdit>(*m_form, "Edit1"), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(!QFile::exists(LockFiles::lockOf(second)));
        open(first);
        QTRY_VERIFY(holdsLock(first));
        m_form->close();
        m_form.reset();
        QCOMPARE(entries(m_dir->path()),
                 (QStringList{QStringLiteral("ANTES.DGR"), QStringLiteral("CLIENTE.DGR")}));
        QVERIFY(m_questions.isEmpty());
    }
};

int main(int argc, char** argv)
{
    // Root writes into any folder: the test runs as "nobody".
    if (::geteuid() == 0 && !becomeNobody()) {
        std::perror("could not become an unprivileged user");
        return 1;
    }
    TApplication app(argc, argv);
    TestPresenca test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presenca.moc"
