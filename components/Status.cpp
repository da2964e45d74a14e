#include "components/Status.h"

#include "platform/runtime/ShortDate.h"
#include "platform/widgets/controls/TTimer.h"
#include "platform/widgets/shell/HouseFonts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDate>
#include <QEvent>
#include <QFontMetrics>

namespace {

const int kMaxCaption = 255;
const int kTickMilliseconds = 500;

// Both areas take the bar's colour and font and show a sunken inner bevel.
TPanel* newArea(TStatus* bar)
{
    auto* area = new TPanel(bar);
    area->setBevelInner(TPanel::bvLowered);
    area->setBevelOuter(TPanel::bvNone);
    return area;
}

// Screen readers find a window's status bar by its role; as a plain panel the
// bar was one more unnamed filler, and "read the status bar" found none.
QAccessibleInterface* statusBarFactory(const QString& /*className*/, QObject* object)
{
    if (auto* bar = qobject_cast<TStatus*>(object))
        return new QAccessibleWidget(bar, QAccessible::StatusBar);
    return nullptr;
}

} // namespace

TStatus::TStatus(QWidget* owner) : TPanel(owner)
{
    setAlign(alBottom);
    resize(width(), 19);
    setBevelInner(bvNone);
    setBevelOuter(bvRaised);
    setFocusPolicy(Qt::NoFocus);
    QAccessible::installFactory(statusBarFactory); // once: a factory already there is kept
    setAccessibleName(QStringLiteral("Barra de status"));
    QFont arial = font();
    arial.setFamily(QStringLiteral("Arial"));
    arial.setPointSize(8);
    setFont(arial);

    FDatePanel = newArea(this);
    FDatePanel->resize(textWidth(QStringLiteral("00/00/00")), FDatePanel->height());
    FDatePanel->setAlign(alRight);
    // A reader says each area's text, as its name, and what the area is.
    FDatePanel->setAccessibleDescription(QStringLiteral("Data"));

    FMsgPanel = newArea(this);
    FMsgPanel->setAlignment(taLeftJustify);
    FMsgPanel->setAlign(alClient);
    FMsgPanel->setAccessibleDescription(QStringLiteral("Dica"));

    FTimer = new TTimer(this);
    FTimer->setOnTimer([this](QObject* sender) { TimerTick(sender); });
    FTimer->setInterval(kTickMilliseconds);
    FTimer->setEnabled(true);
}

TStatus::~TStatus()
{
    // The ticks end before the areas they write to go.
    delete FTimer;
    delete FMsgPanel;
    delete FDatePanel;
}

void TStatus::setShowDate(bool showDate)
{
    FShowDate = showDate;
    FNeedResize = true;
}

QString TStatus::caption() const
{
    return FMsgPanel->caption();
}

void TStatus::setCaption(const QString& text)
{
    FMsgPanel->setCaption((QLatin1Char(' ') + text).left(kMaxCaption));
}

void TStatus::TimerTick(QObject*)
{
    // An unchanged date leaves the area as it is: the panel skips equal captions.
    FDatePanel->setCaption(FShowDate ? formatShortDate(QDate::currentDate()) : QString());
    if (FNeedResize) {
        const int width = FShowDate ? textWidth(QStringLiteral("  ") + FDatePanel->caption()) : 0;
        FDatePanel->resize(width, FDatePanel->height());
    }
    FNeedResize = false;
}

void TStatus::changeEvent(QEvent* event)
{
    TPanel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FNeedResize = true;
}

int TStatus::textWidth(const QString& text) const
{
    // A window that gives the bar a font of its own before it shows never
    // draws in the bar's Arial: measured in the face itself, the date area
    // costs that window no search for the old name.
    return QFontMetrics(installedFace(font())).horizontalAdvance(text);
}
