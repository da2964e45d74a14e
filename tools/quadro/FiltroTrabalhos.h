#pragma once

#include "tools/common/Busca.h"

#include <QSortFilterProxyModel>

class ModeloTrabalhos;
class Trabalho;

// The rows the board shows, in the order asked for. The search keeps the jobs
// it finds (Busca, the rule "tipolux-dgr find" follows too). The coming-jobs switch
// keeps the coming jobs from today on (Trabalho::proximo); the problems
// switch keeps only the files that hold no readable record. A job with no
// ceremony date yet (business cards, a job being prepared) is one of the
// coming jobs. A search with the coming-jobs switch on finds the past jobs
// too: they come below the coming ones, marked (Marca::Passado, in grey), so
// that a job that is there is never missing from what a search shows.
// Whatever the column and the order, files that hold no readable record come
// after all the others, and in the date column so do dates that cannot be
// read and jobs with no date.
class FiltroTrabalhos : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit FiltroTrabalhos(ModeloTrabalhos* modelo, QObject* parent = nullptr);

    void definirBusca(const QString& texto);
    void definirSoProximos(bool soProximos);
    void definirSoProblemas(bool soProblemas);
    bool soProblemas() const { return m_soProblemas; }
    bool buscando() const { return !m_busca.vazia(); }
    void definirHoje(const QDate& hoje);

    const Trabalho& trabalho(const QModelIndex& visivel) const;
    // Whether the visible row is a past job shown only because the search
    // found it, and how many of the visible rows are.
    bool achadoNoPassado(const QModelIndex& visivel) const;
    int achadosNoPassado() const;
    // How many jobs hold every word searched for, whatever the switches.
    int achadosEmTudo() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const override;

private:
    // Whether the coming-jobs switch leaves the job in sight.
    bool dosProximos(const Trabalho& t) const;
    // Past jobs are shown below the coming ones: a search with the switch on.
    bool comPassados() const { return m_soProximos && !m_soProblemas && buscando(); }
    bool doPassado(const Trabalho& t) const { return comPassados() && !dosProximos(t); }
    // Sets a new state of the switches or the words: the rows are sorted anew
    // when the past jobs' place below the others comes or goes, filtered anew
    // otherwise.
    template <typename Mudanca> void mudar(Mudanca mudanca);

    ModeloTrabalhos* m_modelo;
    Busca m_busca;
    bool m_soProximos = false;
    bool m_soProblemas = false;
};
