#pragma once

#include "tools/common/Busca.h"

#include <QSortFilterProxyModel>

class ModeloTrabalhos;
class Trabalho;

// The rows the board shows, in the order asked for. The search keeps the jobs
// it finds (Busca, the rule "tipolux-dgr find" follows too). The coming-jobs switch
// keeps the coming jobs from today on (Trabalho::proximo); the problems
// switch keeps only the files that hold no readable record. Whatever the column and the
// order, files that hold no readable record come after all the others, and in the date column so do
// dates that cannot be read.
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

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const override;

private:
    ModeloTrabalhos* m_modelo;
    Busca m_busca;
    bool m_soProximos = false;
    bool m_soProblemas = false;
};
