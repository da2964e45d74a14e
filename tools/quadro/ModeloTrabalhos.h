#pragma once

#include "data/RegistroCliente.h"
#include "tools/common/Trabalho.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>

// The rows of the board, one per data file, in the order they arrived; the
// filter on top of it sorts them and picks the visible ones.
class ModeloTrabalhos : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Coluna {
        Data,
        Horario,
        Cliente,
        Servico,
        Telefone,
        Local,
        Arquivo,
        // The board's further columns, shown or hidden from the header's
        // menu: why a file holds no record, and the 25 texts of the record.
        Problema,
        PrimeiroCampo,
        NumeroDeColunas = PrimeiroCampo + kNumeroSlots
    };
    // What sets a row apart, for marks that do without colour (the
    // printed list): MarcaRole holds one of these. Passado is the filter's:
    // a past job that a search shows below the coming ones.
    enum class Marca { Nenhuma, Hoje, Semana, Problema, Passado };
    static constexpr int MarcaRole = Qt::UserRole;
    // The bytes after the record of a file longer than one (Trabalho::bytesAMais).
    static constexpr int BytesAMaisRole = Qt::UserRole + 1;

    explicit ModeloTrabalhos(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const Trabalho& trabalho(int linha) const { return m_trabalhos[linha]; }
    const QList<Trabalho>& trabalhos() const { return m_trabalhos; }
    // How many rows are files that hold no readable record.
    int comProblema() const { return m_comProblema; }
    // The row of the file at this native path, or -1.
    int rowOf(const QByteArray& caminho) const;
    // The row of the file by its name under the folder, or -1.
    int rowOfName(const QByteArray& nome) const { return m_linhas.value(nome, -1); }

    void clear();
    // Room for this many rows, when a load knows how many will come: a list
    // grown row by row holds up to twice its rows while it moves.
    void reserve(int linhas);
    void append(QList<Trabalho> lote);
    // Puts what one look at the folder found into the rows: each file read
    // again in its row, or in a new row when it was not on the board, and the
    // files gone (by their names under the folder) out of it.
    void apply(QList<Trabalho> lidos, const QList<QByteArray>& sumidos);

    // The day the coming jobs start from; today's and the next six days'
    // rows are set apart.
    QDate hoje() const { return m_hoje; }
    void definirHoje(const QDate& hoje);

    // The text of a row's cell as shown.
    static QString texto(const Trabalho& t, int coluna);
    Marca marca(const Trabalho& t) const;
    // The background a row with this mark is shown on (none for Nenhuma).
    static QColor fundoDaMarca(Marca marca);

private:
    void removeNames(const QList<QByteArray>& nomes);

    // Past this many runs of rows gone at once, the rows are laid anew.
    static constexpr int kFaixasSemRecomecar = 64;

    QList<Trabalho> m_trabalhos;
    // By the name under the folder; the keys share the rows' bytes.
    QHash<QByteArray, int> m_linhas;
    QByteArray m_pasta; // the folder the rows were read from
    QDate m_hoje;
    int m_comProblema = 0;
};
