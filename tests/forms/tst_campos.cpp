#include "forms/Tipolux1.h"
#include "ui_Tipolux1.h"

#include "data/ArquivoDados.h"
#include "platform/widgets/MessageBox.h"
#include "tests/support/TipoluxTestMain.h"

#include <QClipboard>
#include <QTemporaryDir>

#include <cstring>

// A stored text longer than its field's typing limit, opened from a data file:
// the user may shorten or replace it, but what the user enters keeps to the limit.
class TestCampos : public QObject {
    Q_OBJECT
    static constexpr int kSlotCidade = 2;
    static constexpr int kLimiteCidade = 25;
    std::unique_ptr<TFormTipolux> m_form;
    QTemporaryDir m_dir;
    QStringList m_messages;
    const QString m_cidade = QStringLiteral("Vila de São José dos Campos do Alto Pará");

    Ui::TFormTipolux& ui() const { return *m_form->ui(); }

private slots:
    void initTestCase()
    {
        MessageBox::setResponder([this](const QString& text) { m_messages << text; });
        m_form = std::make_unique<TFormTipolux>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

        TRegistroCliente record;
        std::memset(&record, 0, sizeof record);
        gravarTextoNoSlot(record, kSlotCidade, m_cidade);
        GravarArquivo(m_dir.filePath(QStringLiteral("cidade.DGR")), record);
    }
    void init()
    {
        m_form->CaminhoArquivo = m_dir.filePath(QStringLiteral("cidade.DGR"));
        m_form->AbrirArquivo();
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(ui().Edit3->text(), m_cidade);
    }

    // Tab into the field selects the whole stored text, as a user would find it.
    void pastingOverTheWholeStoredTextKeepsToTheLimit()
    {
        QApplication::clipboard()->setText(QString(30, QLatin1Char('x')));
        ui().Edit2->setFocus();
        QTest::keyClick(ui().Edit2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().Edit3);
        QCOMPARE(ui().Edit3->selectedText(), m_cidade);
        QTest::keySequence(ui().Edit3, QKeySequence::Paste);
        QCOMPARE(ui().Edit3->text(), QString(kLimiteCidade, QLatin1Char('x')));
    }

    void typingAtTheEndOfTheStoredTextAddsNothing()
    {
        ui().Edit3->setFocus();
        QTest::keyClick(ui().Edit3, Qt::Key_End);
        QTest::keyClicks(ui().Edit3, QStringLiteral("abc"));
        QTest::keySequence(ui().Edit3, QKeySequence::Paste);
        QCOMPARE(ui().Edit3->text(), m_cidade);
        QTest::keyClick(ui().Edit3, Qt::Key_Backspace);
        QCOMPARE(ui().Edit3->text(), m_cidade.chopped(1));
    }
};

TIPOLUX_TEST_MAIN(TestCampos)
#include "tst_campos.moc"
