#include "forms/Tipolux1.h"
#include "ui_Tipolux1.h"

#include "data/ArquivoDados.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TFileListBox.h"
#include "tests/support/widgets/TipoluxTestMain.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <optional>

namespace {

struct DialogCall {
    TFileDialog::Kind kind;
    QString prefilled;
};

// One text per slot, long enough to show cuts; slot 6 is the service box.
QString sampleText(int slot)
{
    return QStringLiteral("Ção %1 ").arg(slot).repeated(12);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDocumento : public QObject {
    Q_OBJECT
    std::unique_ptr<TFormTipolux> m_form;
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<std::optional<QString>> m_answers;
    QList<DialogCall> m_calls;
    QStringList m_messages;

    Ui::TFormTipolux& ui() { return *m_form->ui(); }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QStringList filesOnDisk() const
    {
        return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString currentName() const { return m_form->OpenDialog1->FileName; }

    void fillFields()
    {
        for (TEdit* field : m_form->findChildren<TEdit*>())
            field->setText(QStringLiteral("campo ") + field->objectName());
        ui().ComboBox1->setEditText(QStringLiteral("Etiquetas"));
    }
    bool editFieldsEmpty() const
    {
        for (const TEdit* field : m_form->findChildren<TEdit*>()) {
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
        m_form->SBAbrirClick();
    }

private slots:
    void initTestCase()
    {
        MessageBox::setResponder([this](const QString& text) { m_messages << text; });
        TFileDialog::setAnswerer([this](TFileDialog::Kind kind, const QString& prefilled) {
            m_calls << DialogCall{kind, prefilled};
            return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
        });
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_form = std::make_unique<TFormTipolux>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_answers.clear();
        m_calls.clear();
        m_messages.clear();
    }
    void cleanup()
    {
        m_form.reset();
        // The disk browser makes the folders it reaches current; leave none about to be removed.
        QDir::setCurrent(QDir::tempPath());
    }

    // How each command moves the current name and which file it writes.
    void currentNameAndWrites_data()
    {
        QTest::addColumn<QString>("startName"); // opened before the command, "" for none
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer"); // the dialog's answer, "-" cancels, "" no dialog
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<QStringList>("written");

        QTest::newRow("save with a current name") << "atual.DGR"
                                                  << "save"
                                                  << ""
                                                  << "atual.DGR" << QStringList{"atual.DGR"};
        QTest::newRow("save, name without extension") << "atual"
                                                      << "save"
                                                      << ""
                                                      << "atual" << QStringList{"atual.DGR"};
        QTest::newRow("save without a name, confirmed") << ""
                                                        << "save"
                                                        << "novo"
                                                        << "" << QStringList{"novo.DGR"};
        QTest::newRow("save without a name, cancelled") << ""
                                                        << "save"
                                                        << "-"
                                                        << "" << QStringList{};
        QTest::newRow("save as, confirmed") << "atual.DGR"
                                            << "saveAs"
                                            << "outro.txt"
                                            << "atual.DGR" << QStringList{"outro.txt"};
        QTest::newRow("save as, cancelled") << "atual.DGR"
                                            << "saveAs"
                                            << "-"
                                            << "atual.DGR" << QStringList{};
        QTest::newRow("open, cancelled") << "atual.DGR"
                                         << "open"
                                         << "-"
                                         << "atual.DGR" << QStringList{};
        QTest::newRow("new") << "atual.DGR"
                             << "new"
                             << ""
                             << "" << QStringList{};
    }
    void currentNameAndWrites()
    {
        QFETCH(QString, startName);
        QFETCH(QString, command);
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

        if (command == QLatin1String("save"))
            m_form->SBSalvarClick();
        else if (command == QLatin1String("saveAs"))
            m_form->SalvarComo1Click();
        else if (command == QLatin1String("open"))
            m_form->SBAbrirClick();
        else
            m_form->SBNovoClick();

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
        m_form->SBSalvarClick();
        m_form->SBSalvarClick();
        QCOMPARE(m_calls.size(), 2);
        QCOMPARE(filesOnDisk(), (QStringList{"a.DGR", "b.DGR"}));
    }

    void saveAsThenSaveWritesTheCurrentName()
    {
        writeDataFile(path(QStringLiteral("atual.DGR")));
        openThroughTheDialog(path(QStringLiteral("atual.DGR")));
        ui().Edit1->setText(QStringLiteral("Maria"));
        m_answers << path(QStringLiteral("copia.DGR"));
        m_form->SalvarComo1Click();
        ui().Edit1->setText(QStringLiteral("Joana"));
        m_form->SBSalvarClick();
        TRegistroCliente r;
        QVERIFY(LerArquivo(path(QStringLiteral("copia.DGR")), r));
        QCOMPARE(textoDoSlot(r, 0), QStringLiteral("Maria"));
        QVERIFY(LerArquivo(path(QStringLiteral("atual.DGR")), r));
        QCOMPARE(textoDoSlot(r, 0), QStringLiteral("Joana"));
    }

    void newEmptiesEveryFieldAndTouchesNoFile()
    {
        writeDataFile(path(QStringLiteral("atual.DGR")));
        openThroughTheDialog(path(QStringLiteral("atual.DGR")));
        ui().TabbedNotebook1->setPageIndex(2);
        ui().Edit21->setFocus();
        m_form->SBNovoClick();
        QVERIFY(editFieldsEmpty());
        QCOMPARE(ui().ComboBox1->currentText(), QString());
        QCOMPARE(ui().TabbedNotebook1->pageIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), ui().Edit1);
        QCOMPARE(currentName(), QString());
        // The working path stays, as before.
        QCOMPARE(m_form->CaminhoArquivo, path(QStringLiteral("atual.DGR")));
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
        ui().TabbedNotebook1->setPageIndex(1);
        openThroughTheDialog(path(name));
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(ui().Edit1->text(), sampleText(0).left(50));
        QCOMPARE(ui().ComboBox1->currentText(), sampleText(6).left(50));
        QCOMPARE(ui().Edit28->text(), sampleText(24).left(70));
        QCOMPARE(ui().TabbedNotebook1->pageIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), ui().Edit1);
        QCOMPARE(currentName(), path(name));
    }

    void openingAMissingNameCreatesItEmpty()
    {
        fillFields();
        openThroughTheDialog(path(QStringLiteral("semextensao")));
        QVERIFY(editFieldsEmpty());
        QCOMPARE(ui().ComboBox1->currentText(), QStringLiteral("Etiquetas"));
        QCOMPARE(filesOnDisk(), QStringList{"semextensao"});
        QCOMPARE(QFileInfo(path(QStringLiteral("semextensao"))).size(), 0);
        QCOMPARE(currentName(), path(QStringLiteral("semextensao")));

        // Opening the empty file again changes no field.
        ui().Edit2->setText(QStringLiteral("fica"));
        ui().TabbedNotebook1->setPageIndex(2);
        openThroughTheDialog(path(QStringLiteral("semextensao")));
        QCOMPARE(ui().Edit2->text(), QStringLiteral("fica"));
        QCOMPARE(ui().TabbedNotebook1->pageIndex(), 0);

        // Saving writes a second file with the extension; the first stays empty.
        m_form->SBSalvarClick();
        QCOMPARE(filesOnDisk(), (QStringList{"semextensao", "semextensao.DGR"}));
        QCOMPARE(QFileInfo(path(QStringLiteral("semextensao"))).size(), 0);
    }

    void failuresLeaveWhatWasDoneBefore_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("fieldsEmptied");
        QTest::newRow("damaged file of 600 bytes") << "damaged" << false;
        QTest::newRow("folder that does not exist") << "nofolder" << true;
    }
    void failuresLeaveWhatWasDoneBefore()
    {
        QFETCH(QString, setup);
        QFETCH(bool, fieldsEmptied);
        QString target;
        if (setup == QLatin1String("damaged")) {
            target = path(QStringLiteral("estragado.DGR"));
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(600, 'd'));
        } else {
            target = path(QStringLiteral("nao/existe.DGR"));
        }
        const QByteArray before = fileBytes(target);
        fillFields();
        ui().TabbedNotebook1->setPageIndex(2);
        ui().Edit22->setFocus();
        m_answers << target;
        // As from the toolbar: the failure goes to the message box.
        ui().SBAbrir->click();
        QCOMPARE(m_messages, QStringList{"Arquivo ou Drive Inválido"});
        QCOMPARE(editFieldsEmpty(), fieldsEmptied);
        QCOMPARE(ui().ComboBox1->currentText(), QStringLiteral("Etiquetas"));
        QCOMPARE(ui().TabbedNotebook1->pageIndex(), 2);
        QCOMPARE(QApplication::focusWidget(), ui().Edit22);
        QCOMPARE(currentName(), target);
        QCOMPARE(m_form->CaminhoArquivo, target);
        QCOMPARE(fileBytes(target), before);
    }

    void savingIntoAFolderThatCannotBeWrittenFails()
    {
        ui().Edit1->setText(QStringLiteral("Maria"));
        m_answers << path(QStringLiteral("nao/existe.DGR"));
        m_form->findChild<QAction*>(QStringLiteral("SalvarComo1"))->trigger();
        QCOMPARE(m_messages, QStringList{"Arquivo ou Drive Inválido"});
        QCOMPARE(ui().Edit1->text(), QStringLiteral("Maria"));
        QCOMPARE(currentName(), QString());
    }

    void savingCutsEachTextToItsSlot_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("Edit20 into Modelo") << "Edit20" << 18 << 75 << 25;
        QTest::newRow("Edit1 into Nome") << "Edit1" << 0 << 60 << 50;
        QTest::newRow("service into Servico") << "ComboBox1" << 6 << 200 << 50;
    }
    void savingCutsEachTextToItsSlot()
    {
        QFETCH(QString, field);
        QFETCH(int, slot);
        QFETCH(int, typed);
        QFETCH(int, kept);
        const QString text = QString(typed, QChar(0xE3));
        if (field == QLatin1String("ComboBox1"))
            ui().ComboBox1->setEditText(text);
        else
            m_form->findChild<TEdit*>(field)->setText(text);
        m_answers << path(QStringLiteral("cortes.DGR"));
        m_form->SalvarComo1Click();
        TRegistroCliente r;
        QVERIFY(LerArquivo(path(QStringLiteral("cortes.DGR")), r));
        QCOMPARE(textoDoSlot(r, slot), text.left(kept));
    }

    void openingAndSavingUnchangedKeepsTheTexts()
    {
        writeDataFile(path(QStringLiteral("ida.DGR")), QStringLiteral("x"));
        openThroughTheDialog(path(QStringLiteral("ida.DGR")));
        m_answers << path(QStringLiteral("volta.DGR"));
        m_form->SalvarComo1Click();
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
        gravarTextoNoSlot(r, 2, QString(40, QLatin1Char('c')));
        m_form->MostraRegistro(r);
        QCOMPARE(ui().Edit3->text().size(), 40);
    }

    void doubleClickOnTheFileList_data()
    {
        QTest::addColumn<bool>("select");
        QTest::newRow("an entry") << true;
        QTest::newRow("no entry selected") << false;
    }
    void doubleClickOnTheFileList()
    {
        QFETCH(bool, select);
        writeDataFile(path(QStringLiteral("lista.DGR")));
        fillFields();
        ui().TabbedNotebook1->setPageIndex(3);
        TFileListBox* list = ui().FileListBox1;
        list->setDirectory(m_dir->path());
        if (select)
            list->setCurrentIndex(list->model()->index(0, 0));
        else
            list->setCurrentIndex(QModelIndex());
        emit list->onDblClick();
        QCOMPARE(currentName(), select ? path(QStringLiteral("lista.DGR")) : QString());
        if (select)
            QCOMPARE(ui().Edit1->text(), sampleText(0).left(50));
        else
            QVERIFY(editFieldsEmpty());
        QCOMPARE(ui().ComboBox1->currentText(),
                 select ? sampleText(6).left(50) : QStringLiteral("Etiquetas"));
        QCOMPARE(ui().TabbedNotebook1->pageIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), ui().Edit1);
        QCOMPARE(filesOnDisk(), QStringList{"lista.DGR"});
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    }

    void closeEndsWithoutWriting()
    {
        fillFields();
        ui().SBFechar->click();
        QVERIFY(!m_form->isVisible());
        QVERIFY(filesOnDisk().isEmpty());
        QVERIFY(m_calls.isEmpty());
    }
};

TIPOLUX_TEST_MAIN(TestDocumento)
#include "tst_documento.moc"
