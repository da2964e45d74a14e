#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>

class ModeloTrabalhos;
class Trabalho;

// The rows the board shows, in the order asked for. The search keeps the rows
// whose texts hold the searched text, ignoring case and accents as
// "tipolux-dgr find" does; the coming-jobs switch keeps the jobs from today
// on, as "tipolux-dgr agenda" lists them. Whatever the column and the order,
// files that hold no readable record come after all the others, and in the
// date column so do dates that cannot be read.
class FiltroTrabalhos : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit FiltroTrabalhos(ModeloTrabalhos* modelo, QObject* parent = nullptr);

    void definirBusca(const QString& texto);
    void definirSoProximos(bool soProximos);
    bool soProximos() const { return m_soProximos; }
    void definirHoje(const QDate& hoje);

    const Trabalho& trabalho(const QModelIndex& visivel) const;

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const override;

private:
    bool antesPorData(const Trabalho& a, const Trabalho& b) const;

    ModeloTrabalhos* m_modelo;
    QByteArray m_busca; // folded, as UTF-8 like the rows' search texts
    bool m_soProximos = false;
    QCollator m_collator;
};
