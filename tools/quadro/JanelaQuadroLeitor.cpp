#include "tools/quadro/JanelaQuadro.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

// The board as a screen reader finds it: the status bar as a status bar,
// so that the reader's status command reads the count and the labels beside
// it, and its passing message as the bar's name.

namespace {

class BarraDeStatusLida : public QAccessibleWidget {
public:
    explicit BarraDeStatusLida(QStatusBar* barra) : QAccessibleWidget(barra, QAccessible::StatusBar)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QStatusBar*>(widget())->currentMessage();
        return QAccessibleWidget::text(t);
    }
};

// Qt reads a QStatusBar as a plain label, and Orca answers "Status bar not
// found". Only the board's own bar: other windows keep their readings.
QAccessibleInterface* barraDoQuadro(const QString& classe, QObject* objeto)
{
    auto* barra = qobject_cast<QStatusBar*>(objeto);
    if (classe != QLatin1String("QStatusBar") || !barra ||
        !qobject_cast<JanelaQuadro*>(barra->parentWidget()))
        return nullptr;
    return new BarraDeStatusLida(barra);
}

} // namespace

void JanelaQuadro::exposeStatusBar()
{
    static const bool instalada = [] {
        QAccessible::installFactory(barraDoQuadro);
        return true;
    }();
    Q_UNUSED(instalada);
}

void JanelaQuadro::anunciarContagem()
{
    // The search box is described by how many jobs it leaves, which a
    // reader's "where am I" (Orca: keypad Enter) reads with it. Written once
    // the counts pause, so that a reader speaking each new description would
    // say it once, not at each letter typed.
    if (m_busca->accessibleDescription() != m_contagem->text())
        m_busca->setAccessibleDescription(m_contagem->text());
}
