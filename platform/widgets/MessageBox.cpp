#include "platform/widgets/MessageBox.h"

#include "platform/widgets/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

std::function<void(const QString&)>& responder()
{
    static std::function<void(const QString&)> current;
    return current;
}

QScreen* screenOfTheProgram()
{
    if (QWidget* window = QApplication::activeWindow())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

namespace MessageBox {

void setResponder(std::function<void(const QString&)> answer)
{
    responder() = std::move(answer);
}

void show(const QString& text)
{
    if (responder()) {
        responder()(text);
        return;
    }
    // Parented to the modal dialog in front, if any, so the box shows over it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QDialog box(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    box.setModal(true);

    // The label is given the size of its text wrapped at half the screen's
    // width: left to itself, a word-wrapping label breaks even short texts
    // into a narrow box.
    auto* label = new QLabel(text, &box);
    label->setObjectName(QStringLiteral("Text"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QScreen* screen = screenOfTheProgram();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QRect wrapped = label->fontMetrics().boundingRect(
        QRect(0, 0, area.width() / 2, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::TextWordWrap, text);
    label->setFixedSize(wrapped.size());

    auto* ok = new QPushButton(QStringLiteral("&Ok"), &box);
    ok->setObjectName(QStringLiteral("Ok"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box.adjustSize();
    centerOnScreen(&box, screen);
    box.exec();
}

} // namespace MessageBox
