#include "Sobre.h"
#include "Tipolux1.h"
#include "ui_Sobre.h"
#include "ui_Tipolux1.h"

#include "MessageBox.h"
#include "TipoluxTestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

class TestSobre : public QObject {
    Q_OBJECT
    std::unique_ptr<TFormTipolux> m_form;
    std::unique_ptr<TCaixaSobre> m_caixa;
    QStringList m_messages;

    int visibleBoxes() const
    {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<TCaixaSobre*>(window) && window->isVisible();
        return count;
    }

private slots:
    void initTestCase()
    {
        MessageBox::setResponder([this](const QString& text) { m_messages << text; });
        m_form = std::make_unique<TFormTipolux>();
        FormTipolux = m_form.get();
        m_caixa = std::make_unique<TCaixaSobre>(m_form.get());
        CaixaSobre = m_caixa.get();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanup()
    {
        CaixaSobre->hide();
        QCOMPARE(m_messages, QStringList());
    }

    void createdHiddenWithItsTexts()
    {
        QVERIFY(!CaixaSobre->isVisible());
        QCOMPARE(CaixaSobre->windowTitle(), QStringLiteral("Informações sobre o programa"));
        QCOMPARE(CaixaSobre->size(), QSize(512, 274));
        QCOMPARE(CaixaSobre->minimumSize(), CaixaSobre->maximumSize());
        const Ui::TCaixaSobre& ui = *CaixaSobre->ui();
        QCOMPARE(ui.Panel1->geometry(), QRect(4, 5, 503, 231));
        QCOMPARE(ui.ProductName->text(),
                 QStringLiteral("Tipolux - Controle de Clientes e Serviços"));
        QCOMPARE(ui.Label1->text(),
                 QStringLiteral("Registre aqui seus clientes e serviços prestados!"));
        QCOMPARE(ui.Label2->text(), QStringLiteral("Versão 1.0"));
        QCOMPARE(ui.Label3->text(), QString());
        QCOMPARE(ui.OKButton->text(), QStringLiteral("Ok"));
        QCOMPARE(ui.OKButton->geometry(), QRect(210, 243, 96, 28));
        QVERIFY(!ui.ProgramIcon->pixmap().isNull());
        QVERIFY(!ui.OKButton->icon().isNull());
        QCOMPARE(ui.ProductName->font().pixelSize(), 15);
        QVERIFY(ui.ProductName->font().bold());
        QVERIFY(!ui.Label4->font().bold());
        QCOMPARE(ui.Label4->font().pixelSize(), 10);
    }

    void helpButtonTwiceGivesOneBoxInFront()
    {
        m_form->ui()->SBAjuda->click();
        QVERIFY(QTest::qWaitForWindowExposed(CaixaSobre));
        const QPoint first = CaixaSobre->pos();
        m_form->ui()->SBAjuda->click();
        QCOMPARE(visibleBoxes(), 1);
        QVERIFY(CaixaSobre->isVisible());
        QCOMPARE(CaixaSobre->pos(), first);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::focusWidget(), CaixaSobre->ui()->OKButton);
    }

    void closingHidesAndTheBoxComesBackWhereItWas_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Esc") << true;
        QTest::newRow("Ok") << false;
    }
    void closingHidesAndTheBoxComesBackWhereItWas()
    {
        QFETCH(bool, byEsc);
        m_form->SBAjudaClick();
        QVERIFY(QTest::qWaitForWindowExposed(CaixaSobre));
        CaixaSobre->move(CaixaSobre->pos() + QPoint(30, 20));
        const QPoint left = CaixaSobre->pos();
        if (byEsc)
            QTest::keyClick(CaixaSobre, Qt::Key_Escape);
        else
            QTest::mouseClick(CaixaSobre->ui()->OKButton, Qt::LeftButton);
        QVERIFY(!CaixaSobre->isVisible());

        m_form->SBAjudaClick();
        QVERIFY(CaixaSobre->isVisible());
        QCOMPARE(CaixaSobre->pos(), left);
    }

    void aboutMenuItemDoesNotShowTheBox()
    {
        m_form->ui()->Sobre1->trigger();
        QVERIFY(!CaixaSobre->isVisible());
    }
};

TIPOLUX_TEST_MAIN(TestSobre)
#include "tst_sobre.moc"
