#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

class Diagnostico;
class Output;

// One command's argument parser with its help in Portuguese. The parser's own
// messages ("Opção desconhecida", ...) come from Qt's Portuguese translation,
// loaded at start-up.
class LinhaDeComando {
public:
    // sintaxe is what follows the command in the usage line ("[opções] PASTA...").
    LinhaDeComando(const QString& comando, const QString& sintaxe, const QString& descricao);

    QCommandLineParser& parser() { return m_parser; }

    // Parses the arguments that follow the command name. Returns the exit code
    // when the command is done already: after printing its help, or after a
    // usage error. exigidos is the least number of positional arguments.
    std::optional<int> analisar(const QStringList& argumentos, int exigidos, Output& saida,
                                Diagnostico& diagnostico);

    // Reports a wrong value or argument with the hint to --help; returns the
    // exit code of a usage error.
    int usoIncorreto(const QString& mensagem, Diagnostico& diagnostico) const;

    QString ajuda() const;

private:
    QString m_comando;
    QString m_sintaxe;
    QCommandLineParser m_parser;
    QCommandLineOption m_ajuda;
};
