#include "forms/Tipolux1.h"

#include "data/ArquivoDados.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/controls/TSpeedButton.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "tests/forms/WindowInTempFolder.h"
#include "tests/support/data/LockFiles.h"
#include "tests/support/data/RecordFiles.h"
#include "tests/support/widgets/Controls.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QTemporaryDir>

#include <functional>
#include <optional>

using namespace RecordFiles;

namespace {

// A save as the user gives it.
using Command = std::function<void(TFormTipolux& window)>;

const Command ctrlS = [](TFormTipolux& window) {
    QTest::keyClick(control<TEdit>(window, "Edit1"), Qt::Key_S, Qt::ControlModifier);
};
const Command saveButton = [](TFormTipolux& window) {
    QTest::mouseClick(control<TSpeedButton>(window, "SBSalvar"), Qt::LeftButton);
};
// Save As, the dialog answered with the name the test gave it.
const Command saveAsOntoJob = [](TFormTipolux& window) {
    control<QAction>(window, "SalvarComo1")->trigger();
};

TRegistroCliente clientRecord(const QString& nome)
{
    TRegistroCliente r = filled(0);
    gravarTextoNoSlot(r, SlotNome, nome);
    return r;
}

QString nameIn(const QString& path)
{
    TRegistroCliente r{};
    return LerArquivo(path, r) ? textoDoSlot(r, SlotNome) : QString();
}

} // namespace

Q_DECLARE_METATYPE(Command)

// Two counters on one shared folder: a save that would write over what this
// window has not seen asks first; everything else saves as it always did.
class TestGravarPorCima : public QObject {
    Q_OBJECT
    QList<std::optional<QString>> m_answers;
    QStringList m_messages;
    QStringList m_questions;
    bool m_overwrite = false;
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    const MessageBoxQuestionResponder m_asker{[this](const QString& text) {
        m_questions << text;
        return m_overwrite;
    }};
    const FileDialogAnswerer m_answerer{[this](TFileDialog::Kind, const QString&) {
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }};
    std::optional<WindowInTempFolder> m_window;

    QString path(const QString& name) const { return m_window->path(name); }
    TEdit* nameField() const { return control<TEdit>(m_window->form, "Edit1"); }
    void openThroughTheDialog(const QString& file)
    {
        m_answers << file;
        QTest::mouseClick(control<TSpeedButton>(m_window->form, "SBAbrir"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_window.emplace();
        QVERIFY(QTest::qWaitForWindowActive(&m_window->form));
        m_answers.clear();
        m_messages.clear();
        m_questions.clear();
        m_overwrite = false;
    }
    void cleanup() { m_window.reset(); }

    // Counter B opened the job before counter A saved it; B's save asks,
    // naming the file. Cancelling writes nothing and keeps B's fields;
    // overwriting writes them, and B's next save asks no more.
    void aColleaguesSaveIsNotOverwrittenUnseen_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("Ctrl+S, cancelled") << ctrlS << false;
        QTest::newRow("Ctrl+S, overwritten") << ctrlS << true;
        QTest::newRow("toolbar button, cancelled") << saveButton << false;
        QTest::newRow("toolbar button, overwritten") << saveButton << true;
    }
    void aColleaguesSaveIsNotOverwrittenUnseen()
    {
        QFETCH(Command, command);
        QFETCH(bool, overwrite);
        const QString file = path(QStringLiteral("CLIENTE.DGR"));
        GravarArquivo(file, clientRecord(QStringLiteral("Maria")));
        openThroughTheDialog(file);
        GravarArquivo(file, clientRecord(QStringLiteral("Maria Souza"))); // counter A
        nameField()->setText(QStringLiteral("Maria de Curitiba"));
        m_overwrite = overwrite;

        command(m_window->form);

        QCOMPARE(m_questions.size(), 1);
        QVERIFY2(m_questions.first().contains(QStringLiteral("\"CLIENTE.DGR\"")),
                 qPrintable(m_questions.first()));
        QCOMPARE(nameIn(file),
                 overwrite ? QStringLiteral("Maria de Curitiba") : QStringLiteral("Maria Souza"));
        QCOMPARE(nameField()->text(), QStringLiteral("Maria de Curitiba"));
        QCOMPARE(m_window->form.OpenDialog1->FileName, file);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(LockFiles::withoutLocks(entries(m_window->dir.path())),
                 QStringList{QStringLiteral("CLIENTE.DGR")});

        command(m_window->form);
        QCOMPARE(m_questions.size(), overwrite ? 1 : 2);
    }

    // One counter alone is never asked: after opening (a job, an empty file,
    // a missing name made empty), after its own saves, after
    // a Save As elsewhere, and when someone wrote the same bytes again.
    void aSingleCounterIsNeverAsked_data()
    {
        QTest::addColumn<QByteArray>("before"); // the file before the open; "-": none
        QTest::addColumn<QString>("between");   // what happens before the second save
        QTest::newRow("a job") << bytesOf(clientRecord(QStringLiteral("Ana"))) << "";
        QTest::newRow("an empty file") << QByteArray() << "";
        QTest::newRow("a missing name") << QByteArray("-") << "";
        QTest::newRow("save as elsewhere")
            << bytesOf(clientRecord(QStringLiteral("Ana"))) << "save as";
        QTest::newRow("the same bytes again")
            << bytesOf(clientRecord(QStringLiteral("Ana"))) << "same bytes";
    }
    void aSingleCounterIsNeverAsked()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, between);
        const QString file = path(QStringLiteral("UM.DGR"));
        if (before != "-")
            QVERIFY(writeFile(file, before));
        openThroughTheDialog(file);
        nameField()->setText(QStringLiteral("Ana Lima"));
        ctrlS(m_window->form);
        if (between == QLatin1String("save as")) {
            m_answers << path(QStringLiteral("COPIA.DGR"));
            control<QAction>(m_window->form, "SalvarComo1")->trigger();
        } else if (between == QLatin1String("same bytes")) {
            const QByteArray saved = readFile(file);
            QFile::remove(file);
            QVERIFY(writeFile(file, saved));
        }
        nameField()->setText(QStringLiteral("Ana Lima Souza"));
        ctrlS(m_window->form);
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join('\n')));
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(nameIn(file), QStringLiteral("Ana Lima Souza"));
    }

    // Opened CLIENTE, whose save goes to CLIENTE.DGR: when that already holds
    // another client, Save asks; when it is missing, it saves at once.
    void theCompletedNameHoldingAnotherClientAsks_data()
    {
        QTest::addColumn<bool>("otherExists");
        QTest::newRow("another client there") << true;
        QTest::newRow("nothing there") << false;
    }
    void theCompletedNameHoldingAnotherClientAsks()
    {
        QFETCH(bool, otherExists);
        const QString completed = path(QStringLiteral("CLIENTE.DGR"));
        if (otherExists)
            GravarArquivo(completed, clientRecord(QStringLiteral("Outro Cliente")));
        openThroughTheDialog(path(QStringLiteral("CLIENTE")));
        nameField()->setText(QStringLiteral("Novo Cliente"));
        ctrlS(m_window->form);
        QCOMPARE(m_questions.size(), otherExists ? 1 : 0);
        QCOMPARE(nameIn(completed),
                 otherExists ? QStringLiteral("Outro Cliente") : QStringLiteral("Novo Cliente"));
        if (otherExists) {
            QVERIFY(m_questions.first().contains(QStringLiteral("\"CLIENTE.DGR\"")));
            QVERIFY2(m_questions.first().contains(QStringLiteral("de outro cliente")),
                     qPrintable(m_questions.first()));
        }
    }

    // A file this window could not show whole: damaged or short (the open
    // failed), or longer than a record (the bytes after it are not shown and
    // a save drops them). Ctrl+S, the button, and Save As onto it ask first,
    // saying which; cancelled, the file keeps every byte, and its name stays
    // the current one; answered, the fields are written and the next save
    // asks no more.
    void aFileThisWindowCouldNotShowWholeAsksFirst_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("words");
        const QString notRead = QStringLiteral("\"JOB.DGR\" não pôde ser lido");
        const QString longer = QStringLiteral("1222 bytes: os 10 a mais se perdem ao gravar");
        QTest::newRow("1211 bytes, Ctrl+S, cancelled") << 1211 << ctrlS << false << notRead;
        QTest::newRow("1211 bytes, Ctrl+S, overwritten") << 1211 << ctrlS << true << notRead;
        QTest::newRow("100 bytes, toolbar button, cancelled")
            << 100 << saveButton << false << notRead;
        QTest::newRow("1222 bytes, Ctrl+S, cancelled") << 1222 << ctrlS << false << longer;
        QTest::newRow("1222 bytes, Ctrl+S, overwritten") << 1222 << ctrlS << true << longer;
        QTest::newRow("1211 bytes, Save As onto it, cancelled")
            << 1211 << saveAsOntoJob << false << notRead;
        QTest::newRow("1222 bytes, Save As onto it, overwritten")
            << 1222 << saveAsOntoJob << true << longer;
    }
    void aFileThisWindowCouldNotShowWholeAsksFirst()
    {
        QFETCH(int, length);
        QFETCH(Command, command);
        QFETCH(bool, overwrite);
        QFETCH(QString, words);
        const QString file = path(QStringLiteral("JOB.DGR"));
        const QByteArray before = bytesOf(clientRecord(QStringLiteral("Cliente Antigo")))
                                      .leftJustified(length, 'z', true);
        QVERIFY(writeFile(file, before));
        const bool saveAs = command.target_type() == saveAsOntoJob.target_type();
        const QString opened = saveAs ? path(QStringLiteral("ATUAL.DGR")) : file;
        openThroughTheDialog(opened);
        QCOMPARE(m_messages.size(), length < 1212 && !saveAs ? 1 : 0);
        nameField()->setText(QStringLiteral("Cliente Novo"));
        m_overwrite = overwrite;
        if (saveAs)
            m_answers << file;

        command(m_window->form);

        QCOMPARE(m_questions.size(), 1);
        QVERIFY2(m_questions.first().contains(words), qPrintable(m_questions.first()));
        QCOMPARE(readFile(file), overwrite ? bytesOf(m_window->form.Registro) : before);
        QCOMPARE(m_window->form.OpenDialog1->FileName, opened);
        QCOMPARE(nameField()->text(), QStringLiteral("Cliente Novo"));
        if (overwrite)
            QCOMPARE(nameIn(file), QStringLiteral("Cliente Novo"));

        if (saveAs)
            m_answers << file;
        command(m_window->form);
        QCOMPARE(m_questions.size(), overwrite ? 1 : 2);
    }

    // A name the user chose in the dialog is written over without a question,
    // whatever it holds: Save As, and Save while there is no current name.
    void aChosenNameIsOverwrittenWithoutAQuestion_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("save as") << true;
        QTest::newRow("save without a current name") << false;
    }
    void aChosenNameIsOverwrittenWithoutAQuestion()
    {
        QFETCH(bool, saveAs);
        const QString chosen = path(QStringLiteral("ESCOLHIDO.DGR"));
        GravarArquivo(chosen, clientRecord(QStringLiteral("Outro Cliente")));
        if (saveAs)
            openThroughTheDialog(path(QStringLiteral("ATUAL.DGR")));
        nameField()->setText(QStringLiteral("Escolhido"));
        m_answers << chosen;
        if (saveAs)
            control<QAction>(m_window->form, "SalvarComo1")->trigger();
        else
            ctrlS(m_window->form);
        QVERIFY(m_questions.isEmpty());
        QCOMPARE(nameIn(chosen), QStringLiteral("Escolhido"));
    }
};

TIPOLUX_TEST_MAIN(TestGravarPorCima)
#include "tst_gravarporcima.moc"
