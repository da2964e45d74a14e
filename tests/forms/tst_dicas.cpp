#include "forms/Tipolux1.h"
#include "ui_Tipolux1.h"

#include "platform/widgets/MessageBox.h"
#include "tests/support/TipoluxTestMain.h"

#include <QCursor>
#include <QScreen>

// The status bar follows the real pointer, moved by the windowing system
// (QCursor::setPos), also where no mouse event of the program follows it:
// off the window, the text is empty.
class TestDicas : public QObject {
    Q_OBJECT
    std::unique_ptr<TFormTipolux> m_form;
    QStringList m_messages;

    Ui::TFormTipolux& ui() const { return *m_form->ui(); }
    static QString hint() { return TApplication::instance()->hint(); }
    void pointAt(const QWidget* widget) const
    {
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
    }

private slots:
    void initTestCase()
    {
        MessageBox::setResponder([this](const QString& text) { m_messages << text; });
        m_form = std::make_unique<TFormTipolux>();
        const QRect screen = m_form->screen()->availableGeometry();
        QVERIFY(screen.width() > m_form->width() + 40);
        m_form->move(screen.topLeft());
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    void cleanup() { QCOMPARE(m_messages, QStringList()); }

    void leavingTheWindowEmptiesTheStatusText_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("hintThere");
        QTest::newRow("a toolbar button") << "SBNovo"
                                          << " Cria um novo arquivo de dados";
        QTest::newRow("a label with a hint") << "Label30"
                                             << "Z";
    }
    void leavingTheWindowEmptiesTheStatusText()
    {
        QFETCH(QString, from);
        QFETCH(QString, hintThere);
        const int page = from == QLatin1String("Label30") ? 2 : 0;
        ui().TabbedNotebook1->setPageIndex(page);
        auto* there = m_form->findChild<QWidget*>(from);
        QVERIFY(there && there->isVisible());

        pointAt(there);
        QTRY_COMPARE(hint(), hintThere);
        QCOMPARE(ui().Status1->caption(), QLatin1Char(' ') + hintThere);

        // Straight off the window, to its right, with no control in between.
        const QRect frame = m_form->frameGeometry();
        QCursor::setPos(frame.right() + 20, there->mapToGlobal(QPoint(0, 0)).y());
        QTRY_COMPARE(hint(), QString());
        QCOMPARE(ui().Status1->caption(), QStringLiteral(" "));

        pointAt(there);
        QTRY_COMPARE(hint(), hintThere);
    }
};

TIPOLUX_TEST_MAIN(TestDicas)
#include "tst_dicas.moc"
