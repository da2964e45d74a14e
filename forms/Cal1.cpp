#include "forms/Cal1.h"

#include "ui_Cal1.h"

#include "platform/widgets/shell/AccessibleNames.h"
#include "platform/widgets/shell/BindCommand.h"
#include "platform/widgets/shell/Guard.h"
#include "platform/widgets/shell/KeypadKeys.h"
#include "platform/widgets/shell/PixelFonts.h"
#include "platform/widgets/shell/WindowPlacement.h"

#include <QKeyEvent>
#include <QMouseEvent>

TCalForm* CalForm = nullptr;

namespace {

// Shift+Tab arrives as its own key; the dialog treats it as Tab with Shift held.
int keyCode(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : event->key();
}

} // namespace

TCalForm::TCalForm(QWidget* parent, const TDateTime& day)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_ui(std::make_unique<Ui::TCalForm>())
{
    m_ui->setupUi(this);
    applyPixelFonts(this);
    setFixedSize(size());
    AccessibleNames::nameByHints(this);
    TPanel::setAlignOf(m_ui->CalGrid, TPanel::alClient);
    m_ui->CalGrid->setSelectedDate(day);
    bindCommands();
    FormCreate();
}

TCalForm::~TCalForm() = default;

void TCalForm::bindCommands()
{
    bindCommand(m_ui->PrevMonthBtn, &QAbstractButton::clicked, this, &TCalForm::PrevMonthBtnClick);
    bindCommand(m_ui->NextMonthBtn, &QAbstractButton::clicked, this, &TCalForm::NextMonthBtnClick);
    bindCommand(m_ui->BitBtn1, &QAbstractButton::clicked, this, &TCalForm::BitBtn1Click);
    // OK has no handler of its own: the button's result closes the dialog
    // with mrOk, which is what accepting a dialog does.
    static_assert(mrOk == QDialog::Accepted);
    bindCommand(m_ui->BitBtn2, &QAbstractButton::clicked, this, &TCalForm::accept);
    // Every key and the title's double-click pass by the form first, whichever
    // of its widgets they are meant for.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

int TCalForm::ShowModal()
{
    return exec();
}

TDateTime TCalForm::SelectedDate() const
{
    return m_ui->CalGrid->selectedDate();
}

void TCalForm::FormCreate()
{
    ShowMonth();
}

void TCalForm::PrevMonthBtnClick()
{
    m_ui->CalGrid->stepMonth(-1);
    ShowMonth();
}

void TCalForm::NextMonthBtnClick()
{
    m_ui->CalGrid->stepMonth(+1);
    ShowMonth();
}

void TCalForm::MonthYearDblClick()
{
    m_ui->CalGrid->setSelectedDate(TDateTime::now());
    ShowMonth();
}

void TCalForm::FormKeyUp(int key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers held =
        shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool keypad = shift.testFlag(Qt::KeypadModifier);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(mrOk);
        return;
    case Qt::Key_Escape:
        done(mrCancel);
        return;
    case Qt::Key_Tab:
        m_ui->CalGrid->stepMonth(held == Qt::ShiftModifier ? -1 : +1);
        break;
    case Qt::Key_Plus:
        if (!keypad)
            return;
        m_ui->CalGrid->setSelectedDate(m_ui->CalGrid->selectedDate() + 1.0);
        break;
    case Qt::Key_Minus:
        if (!keypad)
            return;
        m_ui->CalGrid->setSelectedDate(m_ui->CalGrid->selectedDate() - 1.0);
        break;
    default:
        return;
    }
    ShowMonth();
}

void TCalForm::BitBtn1Click()
{
    done(mrCancel);
}

void TCalForm::ShowMonth()
{
    m_ui->MonthYear->setCaption(formatMonthYear(m_ui->CalGrid->selectedDate()));
    // The grid is read as the month it shows, and renamed as the title is.
    m_ui->CalGrid->setAccessibleName(m_ui->MonthYear->caption());
}

void TCalForm::reject()
{
    done(mrCancel);
}

void TCalForm::setVisible(bool visible)
{
    if (visible && !m_placed) {
        centerOnScreen(this, parentWidget() ? parentWidget()->screen() : screen());
        m_placed = true;
    }
    QDialog::setVisible(visible);
}

void TCalForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_pressed.clear();
    m_ui->CalGrid->setFocus();
}

bool TCalForm::takePress(int key)
{
    return m_pressed.remove(key);
}

bool TCalForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            m_pressed.insert(keyCode(key));
        return false;
    }
    case QEvent::KeyRelease: {
        // Handled here once, at the widget it first came to; nothing below
        // the form acts on a release. A held key's repeats are not releases
        // of their own, and a release whose press went elsewhere (the Enter
        // that closed a message box over the dialog) is not the user's
        // answer to this dialog.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && takePress(keyCode(key))) {
            const int code = keyCode(key);
            const Qt::KeyboardModifiers shift = modifiersWithKeypad(*key);
            runGuarded(this, [this, code, shift] { FormKeyUp(code, shift); });
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == m_ui->MonthYear &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            runGuarded(this, [this] { MonthYearDblClick(); });
        return false;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
