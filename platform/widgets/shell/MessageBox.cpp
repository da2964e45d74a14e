#include "platform/widgets/shell/MessageBox.h"

#include "platform/widgets/shell/BoxLayout.h"
#include "platform/widgets/shell/KeysBack.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace {

QScreen* screenOfTheProgram()
{
    if (QWidget* window = QApplication::activeWindow())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

struct Button {
    QString name; // the object name tests find it by
    QString text;
};

Button okButton()
{
    return {QStringLiteral("Ok"), QStringLiteral("&Ok")};
}

// The size `text` takes wrapped at `width`: left to itself, a word-wrapping
// label breaks even short texts into a narrow box.
QSize wrappedSize(const QLabel& label, const QString& text, Qt::TextFormat format, int width)
{
    if (format != Qt::RichText)
        return label.fontMetrics()
            .boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::TextWordWrap,
                          text)
            .size();
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    document.setHtml(text);
    document.setTextWidth(width);
    document.setTextWidth(std::ceil(document.idealWidth()));
    return document.size().toSize() + QSize(1, 1);
}

// The box with these buttons, the first one the default that Enter presses.
// Each button ends the box with its index plus one; Esc and the window's
// close button end it with 0.
std::unique_ptr<QDialog> build(QWidget* owner, const QString& caption, const QString& text,
                               Qt::TextFormat format, const QList<Button>& buttons)
{
    std::unique_ptr<QDialog> box = newBox(owner, QStringLiteral("MessageBox"), caption);

    // The label is given the size of its text wrapped at half the screen's
    // width.
    auto* label = new QLabel(text, box.get());
    label->setObjectName(QStringLiteral("Text"));
    label->setWordWrap(true);
    label->setTextFormat(format);
    QScreen* screen = owner ? owner->screen() : screenOfTheProgram();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    label->setFixedSize(wrappedSize(*label, text, format, area.width() / 2));

    QList<QPushButton*> row;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons[i].text, box.get());
        button->setObjectName(buttons[i].name);
        button->setDefault(i == 0);
        button->setAutoDefault(true);
        QDialog* dialog = box.get();
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [dialog, i] { dialog->done(int(i) + 1); });
        row << button;
    }
    layOutBox(*box, label, row, screen);
    return box;
}

QString programCaption()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Shows the box modally, over the modal dialog in front if there is one.
// Returns the index of the button pressed; Esc and the window's close button
// give -1.
int exec(const QString& text, const QList<Button>& buttons)
{
    const std::unique_ptr<QDialog> box =
        build(boxOwner(), programCaption(), text, Qt::PlainText, buttons);
    box->setModal(true);
    return execGivingKeysBack(*box) - 1;
}

} // namespace

namespace MessageBox {

void show(const QString& text)
{
    if (answerer) {
        answerer(text);
        return;
    }
    exec(text, {okButton()});
}

void open(QWidget* owner, const QString& caption, const QString& text, Qt::TextFormat format)
{
    if (answerer) {
        answerer(text);
        return;
    }
    QDialog* box = build(owner, caption, text, format, {okButton()}).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool ask(const QString& text, const QString& proceed, const QString& cancel)
{
    if (questionAnswerer)
        return questionAnswerer(text);
    // Cancel first, so that it is the default.
    return exec(text, {{QStringLiteral("Cancel"), cancel}, {QStringLiteral("Proceed"), proceed}}) ==
           1;
}

bool offer(const QString& text, const QString& proceed, const QString& cancel)
{
    if (questionAnswerer)
        return questionAnswerer(text);
    return exec(text, {{QStringLiteral("Proceed"), proceed}, {QStringLiteral("Cancel"), cancel}}) ==
           0;
}

} // namespace MessageBox
