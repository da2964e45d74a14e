#include "platform/widgets/controls/TTabbedNotebook.h"

#include "platform/widgets/shell/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QStackedWidget>
#include <QTabBar>

namespace {

// A page as a screen reader reads it: a notebook page named by its tab. A
// reader says the named containers it enters with the focus, so a page
// switch is heard as the page's name, then the field that takes the focus;
// as a plain widget the page was an unnamed filler and went unsaid.
class AccessiblePage : public QAccessibleWidget {
public:
    AccessiblePage(QWidget* page, TTabbedNotebook* notebook)
        : QAccessibleWidget(page, QAccessible::PropertyPage), m_notebook(notebook)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return AccessibleNames::spoken(m_notebook->tabText(m_notebook->indexOf(widget())));
        return QAccessibleWidget::text(type);
    }

private:
    TTabbedNotebook* m_notebook;
};

TTabbedNotebook* notebookOfPage(QObject* object)
{
    auto* page = qobject_cast<QWidget*>(object);
    auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    auto* notebook = stack ? qobject_cast<TTabbedNotebook*>(stack->parentWidget()) : nullptr;
    return notebook && notebook->indexOf(page) >= 0 ? notebook : nullptr;
}

QAccessibleInterface* pageFactory(const QString& /*className*/, QObject* object)
{
    if (TTabbedNotebook* notebook = notebookOfPage(object))
        return new AccessiblePage(static_cast<QWidget*>(object), notebook);
    return nullptr;
}

} // namespace

TTabbedNotebook::TTabbedNotebook(QWidget* parent) : QTabWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    QAccessible::installFactory(pageFactory); // once: a factory already there is kept
    tabBar()->setFocusPolicy(Qt::NoFocus);
    connect(tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        setFocus(Qt::MouseFocusReason);
        setCurrentIndex(index);
        emit onClick();
    });
}

void TTabbedNotebook::setPageIndex(int index)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
    setCurrentIndex(index);
}
