#include "forms/Tipolux1.h"

#include "data/ArquivoDados.h"
#include "platform/widgets/controls/TEdit.h"
#include "platform/widgets/controls/TSpeedButton.h"
#include "platform/widgets/controls/TTabbedNotebook.h"
#include "platform/widgets/shell/FileDialogs.h"
#include "tests/forms/WindowInTempFolder.h"
#include "tests/support/data/LockFiles.h"
#include "tests/support/widgets/Controls.h"
#include "tests/support/widgets/HookGuards.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <optional>

namespace {

struct DialogCall {
    TFileDialog::Kind kind;
    QString prefilled;
};

// One text per slot, long enough to show cuts.
QString sampleText(int slot)
{
    return QStringLiteral("Ção %1 ").arg(slot).repeated(12);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void click(const TFormTipolux& window, const char* button)
{
    QTest::mouseClick(control<TSpeedButton>(window, button), Qt::LeftButton);
}

// A document command as the user gives it.
using Command = std::function<void(const TFormTipolux& window)>;

const Command save = [](const TFormTipolux& window) { click(window, "SBSalvar"); };
const Command saveAs = [](const TFormTipolux& window) {
    control<QAction>(window, "SalvarComo1")->trigger();
};
const Command open = [](const TFormTipolux& window) { click(window, "SBAbrir"); };
const Command startNew = [](const TFormTipolux& window) { click(window, "SBNovo"); };

// Makes the file an Open is answered with, in `folder`; returns its path.
using Target = std::function<QString(const QString& folder)>;

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Target)

class TestDocumento : public QObject {
    Q_OBJECT
    QList<std::optional<QString>> m_answers;
    QList<DialogCall> m_calls;
    QStringList m_messages;
    const MessageBoxResponder m_responder{[this](const QString& text) { m_messages << text; }};
    const FileDialogAnswerer m_answerer{[this](TFileDialog::Kind kind, const QString& prefilled) {
        m_calls << DialogCall{kind, prefilled};
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }};
    // The disk browser makes the folders it reaches current; none is left
    // current when its folder is removed.
    std::optional<WindowInTempFolder> m_window;

    template <typename T> T* the(const char* name) const
    {
        return control<T>(m_window->form, name);
    }
    QString path(const QString& name) const { return m_window->path(name); }
    QStringList filesOnDisk() const
    {
        return LockFiles::withoutLocks(
            QDir(m_window->dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name));
    }
    QString currentName() const { return m_window->form.OpenDialog1->FileName; }

    void fillFields()
    {
        for (TEdit* field : m_window->form.findChildren<TEdit*>())
            field->setText(QStringLiteral("campo ") + field->objectName());
        the<QComboBox>("ComboBox1")->setEditText(QStringLiteral("Etiquetas"));
    }
    bool editFieldsEmpty() const
    {
        for (const TEdit* field : m_window->form.findChildren<TEdit*>()) {
            if (!field->text().isEmpty())
                return false;
        }
        return true;
    }
    // A data file whose slots hold known texts.
    void writeDataFile(const QString& file, const QString& prefix = QString())
    {
        TRegistroCliente r;
        std::memset(&r, 0, sizeof r);
        for (int slot = 0; slot < kNumeroSlots; ++slot)
            gravarTextoNoSlot(r, slot, prefix + sampleText(slot));
        GravarArquivo(file, r);
    }
    void openThroughTheDialog(const QString& file)
    {
        m_answers << file;
        open(m_window->form);
    }

private slots:
    void init()
    {
        m_window.emplace();
        QVERIFY(QTest::qWaitForWindowActive(&m_window->form));
        m_answers.clear();
        m_calls.clear();
        m_messages.clear();
    }
    void cleanup() { m_window.reset(); }

    // How each command moves the current name and which file it writes.
    void eachCommandSetsTheCurrentNameAndWritesItsFile_data()
    {
        QTest::addColumn<QString>("startName"); // opened before the command, "" for none
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("answer"); // the dialog's answer, "-" cancels, "" no dialog
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<QStringList>("written");

        QTest::newRow("save with a current name") << "atual.DGR" << save << ""
                                                  << "atual.DGR" << QStringList{"atual.DGR"};
        QTest::newRow("save, name without extension") << "atual" << save << ""
                                                      << "atual" << QStringList{"atual.DGR"};
        QTest::newRow("save without a name, confirmed") << "" << save << "novo"
                                                        << "" << QStringList{"novo.DGR"};
        QTest::newRow("save without a name, cancelled") << "" << save << "-"
                                                        << "" << QStringList{};
        QTest::newRow("save as, confirmed") << "atual.DGR" << saveAs << "outro.txt"
                                            << "atual.DGR" << QStringList{"outro.txt"};
        QTest::newRow("save as, cancelled") << "atual.DGR" << saveAs << "-"
                                            << "atual.DGR" << QStringList{};
        QTest::newRow("open, cancelled") << "atual.DGR" << open << "-"
                                         << "atual.DGR" << QStringList{};
        QTest::newRow("new") << "atual.DGR" << startNew << ""
                             << "" << QStringList{};
    }
    void eachCommandSetsTheCurrentNameAndWritesItsFile()
    {
        QFETCH(QString, startName);
        QFETCH(Command, command);
        QFETCH(QString, answer);
        QFETCH(QString, nameAfter);
        QFETCH(QStringList, written);

        if (!startName.isEmpty()) {
            writeDataFile(path(startName));
            openThroughTheDialog(path(startName));
        }
        fillFields();
        const QStringList before = filesOnDisk();
        QMap<QString, QByteArray> contentBefore;
        for (const QString& f : before)
            contentBefore[f] = fileBytes(path(f));
        m_calls.clear();
        if (!answer.isEmpty())
            m_answers << (answer == QLatin1String("-") ? std::nullopt
                                                       : std::optional(path(answer)));

        command(m_window->form);

        QCOMPARE(m_calls.size(), answer.isEmpty() ? 0 : 1);
        if (!m_calls.isEmpty())
            QCOMPARE(m_calls.first().prefilled, startName.isEmpty() ? QString() : path(startName));
        QCOMPARE(currentName(), nameAfter.isEmpty() ? QString() : path(nameAfter));
        QStringList changed;
        for (const QString& f : filesOnDisk()) {
            if (!contentBefore.contains(f) || contentBefore[f] != fileBytes(path(f)))
                changed << f;
        }
        QCOMPARE(changed, written);
        for (const QString& f : written)
            QCOMPARE(fileBytes(path(f)).size(), 1212);
        QVERIFY(m_messages.isEmpty());
    }

    void saveWithoutANameAsksEveryTime()
    {
        m_answers << path(QStringLiteral("a.DGR")) << path(QStringLiteral("b.DGR"));
        save(m_window->form);
        save(m_window->form);
        QCOMPARE(m_calls.size(), 2);
        QCOMPARE(filesOnDisk(), (QStringList{"a.DGR", "b.DGR"}));
    }

    void saveAsThenSaveWritesTheCurrentName()
    {
        writeDataFile(path(QStringLiteral("atual.DGR")));
        openThroughTheDialog(path(QStringLiteral("atual.DGR")));
        the<TEdit>("Edit1")->setText(QStringLiteral("Maria"));
        m_answers << path(QStringLiteral("copia.DGR"));
        saveAs(m_window->form);
        the<TEdit>("Edit1")->setText(QStringLiteral("Joana"));
        save(m_window->form);
        TRegistroCliente r;
        QVERIFY(LerArquivo(path(QStringLiteral("copia.DGR")), r));
        QCOMPARE(textoDoSlot(r, SlotNome), QStringLiteral("Maria"));
        QVERIFY(LerArquivo(path(QStringLiteral("atual.DGR")), r));
        QCOMPARE(textoDoSlot(r, SlotNome), QStringLiteral("Joana"));
    }

    void newEmptiesEveryFieldAndTouchesNoFile()
    {
        writeDataFile(path(QStringLiteral("atual.DGR")));
        openThroughTheDialog(path(QStringLiteral("atual.DGR")));
        the<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(2);
        the<TEdit>("Edit21")->setFocus();
        startNew(m_window->form);
        QVERIFY(editFieldsEmpty());
        QCOMPARE(the<QComboBox>("ComboBox1")->currentText(), QString());
        QCOMPARE(the<TTabbedNotebook>("TabbedNotebook1")->pageIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), the<TEdit>("Edit1"));
        QCOMPARE(currentName(), QString());
        // The working path stays, as before.
        QCOMPARE(m_window->form.CaminhoArquivo, path(QStringLiteral("atual.DGR")));
        QCOMPARE(filesOnDisk(), QStringList{"atual.DGR"});
    }

    // A name starting with a dot is an ordinary name on this system.
    void openingShowsTheFileOnTheFirstPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ordinary name") << "cliente.DGR";
        QTest::newRow("name starting with a dot") << ".cliente.DGR";
    }
    void openingShowsTheFileOnTheFirstPage()
    {
        QFETCH(QString, name);
        writeDataFile(path(name));
        the<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(1);
        openThroughTheDialog(path(name));
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(the<TEdit>("Edit1")->text(), sampleText(SlotNome).left(50));
        QCOMPARE(the<QComboBox>("ComboBox1")->currentText(), sampleText(SlotServico).left(50));
        QCOMPARE(the<TEdit>("Edit28")->text(), sampleText(SlotCartaoInfoAdicional).left(70));
        QCOMPARE(the<TTabbedNotebook>("TabbedNotebook1")->pageIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), the<TEdit>("Edit1"));
        QCOMPARE(currentName(), path(name));
    }

    void openingAMissingNameCreatesItEmpty()
    {
        fillFields();
        openThroughTheDialog(path(QStringLiteral("semextensao")));
        QVERIFY(editFieldsEmpty());
        QCOMPARE(the<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Etiquetas"));
        QCOMPARE(filesOnDisk(), QStringList{"semextensao"});
        QCOMPARE(QFileInfo(path(QStringLiteral("semextensao"))).size(), 0);
        QCOMPARE(currentName(), path(QStringLiteral("semextensao")));

        // Opening the empty file again changes no field.
        the<TEdit>("Edit2")->setText(QStringLiteral("fica"));
        the<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(2);
        openThroughTheDialog(path(QStringLiteral("semextensao")));
        QCOMPARE(the<TEdit>("Edit2")->text(), QStringLiteral("fica"));
        QCOMPARE(the<TTabbedNotebook>("TabbedNotebook1")->pageIndex(), 0);

        // Saving writes a second file with the extension; the first stays empty.
        save(m_window->form);
        QCOMPARE(filesOnDisk(), (QStringList{"semextensao", "semextensao.DGR"}));
        QCOMPARE(QFileInfo(path(QStringLiteral("semextensao"))).size(), 0);
    }

    void failuresLeaveWhatWasDoneBefore_data()
    {
        QTest::addColumn<Target>("makeTarget");
        QTest::addColumn<bool>("fieldsEmptied");
        QTest::newRow("damaged file of 600 bytes") << Target([](const QString& folder) {
            const QString damaged = folder + QStringLiteral("/estragado.DGR");
            QFile f(damaged);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(600, 'd'));
            return damaged;
        }) << false;
        QTest::newRow("folder that does not exist") << Target([](const QString& folder) {
            return folder + QStringLiteral("/nao/existe.DGR");
        }) << true;
    }
    void failuresLeaveWhatWasDoneBefore()
    {
        QFETCH(Target, makeTarget);
        QFETCH(bool, fieldsEmptied);
        const QString target = makeTarget(m_window->dir.path());
        const QByteArray before = fileBytes(target);
        fillFields();
        the<TTabbedNotebook>("TabbedNotebook1")->setPageIndex(2);
        the<TEdit>("Edit22")->setFocus();
        m_answers << target;
        // As from the toolbar: the failure goes to the message box.
        open(m_window->form);
        QCOMPARE(m_messages, QStringList{"Arquivo ou Drive Inválido"});
        QCOMPARE(editFieldsEmpty(), fieldsEmptied);
        QCOMPARE(the<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Etiquetas"));
        QCOMPARE(the<TTabbedNotebook>("TabbedNotebook1")->pageIndex(), 2);
        QCOMPARE(QApplication::focusWidget(), the<TEdit>("Edit22"));
        QCOMPARE(currentName(), target);
        QCOMPARE(m_window->form.CaminhoArquivo, target);
        QCOMPARE(fileBytes(target), before);
    }

    void savingIntoAFolderThatCannotBeWrittenFails()
    {
        the<TEdit>("Edit1")->setText(QStringLiteral("Maria"));
        m_answers << path(QStringLiteral("nao/existe.DGR"));
        saveAs(m_window->form);
        QCOMPARE(m_messages, QStringList{"Arquivo ou Drive Inválido"});
        QCOMPARE(the<TEdit>("Edit1")->text(), QStringLiteral("Maria"));
        QCOMPARE(currentName(), QString());
    }

    void savingCutsEachTextToItsSlot_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("Edit20 into Modelo") << "Edit20" << int(SlotModelo) << 75 << 25;
        QTest::newRow("Edit1 into Nome") << "Edit1" << int(SlotNome) << 60 << 50;
        QTest::newRow("service into Servico") << "ComboBox1" << int(SlotServico) << 200 << 50;
    }
    void savingCutsEachTextToItsSlot()
    {
        QFETCH(QString, field);
        QFETCH(int, slot);
        QFETCH(int, typed);
        QFETCH(int, kept);
        const QString text = QString(typed, QChar(0xE3));
        if (field == QLatin1String("ComboBox1"))
            the<QComboBox>("ComboBox1")->setEditText(text);
        else
            m_window->form.findChild<TEdit*>(field)->setText(text);
        m_answers << path(QStringLiteral("cortes.DGR"));
        saveAs(m_window->form);
        TRegistroCliente r;
        QVERIFY(LerArquivo(path(QStringLiteral("cortes.DGR")), r));
        QCOMPARE(textoDoSlot(r, slot), text.left(kept));
    }

    void openingAndSavingUnchangedKeepsTheTexts()
    {
        writeDataFile(path(QStringLiteral("ida.DGR")), QStringLiteral("x"));
        openThroughTheDialog(path(QStringLiteral("ida.DGR")));
        m_answers << path(QStringLiteral("volta.DGR"));
        saveAs(m_window->form);
        TRegistroCliente ida;
        TRegistroCliente volta;
        QVERIFY(LerArquivo(path(QStringLiteral("ida.DGR")), ida));
        QVERIFY(LerArquivo(path(QStringLiteral("volta.DGR")), volta));
        for (int slot = 0; slot < kNumeroSlots; ++slot)
            QCOMPARE(textoDoSlot(volta, slot), textoDoSlot(ida, slot));
    }

    void aStoredTextLongerThanTheTypingLimitIsShownWhole()
    {
        TRegistroCliente r;
        std::memset(&r, 0, sizeof r);
        gravarTextoNoSlot(r, SlotCidade, QString(40, QLatin1Char('c')));
        m_window->form.MostraRegistro(r);
        QCOMPARE(the<TEdit>("Edit3")->text().size(), 40);
    }

    void closeEndsWithoutWriting()
    {
        fillFields();
        click(m_window->form, "SBFechar");
        QVERIFY(!m_window->form.isVisible());
        QVERIFY(filesOnDisk().isEmpty());
        QVERIFY(m_calls.isEmpty());
    }
};

TIPOLUX_TEST_MAIN(TestDocumento)
#include "tst_documento.moc"
