#include "forms/Tipolux1.h"

#include "ui_Tipolux1.h"

#include "forms/CamposRegistro.h"
#include "platform/runtime/Failures.h"
#include "platform/widgets/controls/RowHeight.h"
#include "platform/widgets/shell/AccessibleNames.h"
#include "platform/widgets/shell/Application.h"
#include "platform/widgets/shell/Hint.h"
#include "platform/widgets/shell/MenuShortcuts.h"
#include "platform/widgets/shell/MessageBox.h"
#include "platform/widgets/shell/PixelFonts.h"
#include "platform/widgets/shell/WindowPlacement.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>

TFormTipolux* FormTipolux = nullptr;

namespace {

// A label is as large as its text, so it never reaches over the field beside
// it. A right-aligned label keeps the width it was given: that width is what
// ends its text at its field.
void fitLabelsToText(QWidget* page)
{
    for (QLabel* label : page->findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->alignment().testFlag(Qt::AlignLeft))
            label->resize(label->sizeHint());
}

// The labels of a page that is not shown yet are fitted when it first shows,
// before it paints: measuring them at start would load fonts that only those
// pages use (the bold headings).
class FitLabelsOnFirstShow : public QObject {
public:
    explicit FitLabelsOnFirstShow(QWidget* page) : QObject(page) { page->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            fitLabelsToText(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

void fitPageLabelsToText(QTabWidget* pages)
{
    for (int index = 0; index < pages->count(); ++index) {
        if (index == pages->currentIndex())
            fitLabelsToText(pages->widget(index));
        else
            new FitLabelsOnFirstShow(pages->widget(index));
    }
}

} // namespace

TFormTipolux::TFormTipolux(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TFormTipolux>())
{
    {
        // Each control is laid out once, in its final font. The fonts also skip
        // shaping, which Latin text does not need, to keep filling the 25 fields quick.
        const PixelFontsWhileLoading pixelFonts;
        m_ui->setupUi(this);
    }
    m_campos = std::make_unique<CamposRegistro>(*this);
    m_campos->limitarDigitacao();
    Hint::applyPopups(this);
    AccessibleNames::nameByHints(this);
    m_campos->nomearParaLeitor();
    AccessibleNames::nameByLabels(m_ui->TabbedNotebook1);
    fitPageLabelsToText(m_ui->TabbedNotebook1);

    // The service box opens empty, and what is typed is kept as typed: no
    // completion from the list's items.
    m_ui->ComboBox1->setCurrentIndex(-1);
    m_ui->ComboBox1->setCompleter(nullptr);
    setRowHeight(m_ui->ComboBox1, 16);
    new MenuShortcutsFirst(this);

    // The client area is fixed and the window opens centred.
    m_ui->Panel1->setFixedSize(702, 425);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    centerOnScreen(this, screen());

    FormCreate();
    bindDocumentCommands();
    bindReportCommands();
    bindCalendarCommands();
    bindPageCommands();
    bindDiskBrowserCommands();
    bindCalculatorCommands();
    bindHelpCommands();
}

TFormTipolux::~TFormTipolux() = default;

void TFormTipolux::FormCreate()
{
    m_ui->TabbedNotebook1->setPageIndex(0);
    TApplication* app = TApplication::instance();
    app->setOnException(
        [this](QObject* sender, const std::exception& failure) { MostraErro(sender, failure); });
    app->setOnHint([this] { ShowHint(); });
    app->setHintPause(80);
}

void TFormTipolux::MostraErro(QObject*, const std::exception& failure)
{
    QString text;
    if (dynamic_cast<const EInOutError*>(&failure))
        text = QStringLiteral("Arquivo ou Drive Inválido");
    else if (dynamic_cast<const EConvertError*>(&failure))
        text = QStringLiteral("Data Inválida");
    else
        text = QStringLiteral("Erro inesperado: ") + QString::fromUtf8(failure.what());
    MessageBox::show(text.left(255));
}

void TFormTipolux::ShowHint()
{
    m_ui->Status1->setCaption(TApplication::instance()->hint());
}
