#include "tools/dgr/LinhaDeComando.h"

#include "tools/common/Output.h"
#include "tools/dgr/CodigosDeSaida.h"
#include "tools/dgr/Diagnostico.h"

LinhaDeComando::LinhaDeComando(const QString& comando, const QString& sintaxe,
                               const QString& descricao)
    : m_comando(comando), m_sintaxe(sintaxe),
      m_ajuda(QStringList{QStringLiteral("h"), QStringLiteral("help")},
              QStringLiteral("Mostra esta ajuda."))
{
    m_parser.setApplicationDescription(descricao);
    m_parser.addOption(m_ajuda);
}

std::optional<int> LinhaDeComando::analisar(const QStringList& argumentos, int exigidos,
                                            Output& saida, Diagnostico& diagnostico)
{
    // The parser skips the first element as the program's name.
    // The parser's message quotes an unknown option as typed; Diagnostico
    // shows the control characters in it, so it cannot drive the terminal.
    if (!m_parser.parse(QStringList{m_comando} + argumentos))
        return usoIncorreto(m_parser.errorText(), diagnostico);
    if (m_parser.isSet(m_ajuda)) {
        saida.line(ajuda());
        return kSucesso;
    }
    if (m_parser.positionalArguments().size() < exigidos)
        return usoIncorreto(QStringLiteral("faltam argumentos."), diagnostico);
    return std::nullopt;
}

int LinhaDeComando::usoIncorreto(const QString& mensagem, Diagnostico& diagnostico) const
{
    diagnostico.erro(m_comando + QStringLiteral(": ") + mensagem);
    diagnostico.nota(QStringLiteral("use \"%1 %2 --help\" para ver como usar.")
                         .arg(diagnostico.programa(), m_comando));
    return kUsoIncorreto;
}

QString LinhaDeComando::ajuda() const
{
    // Qt's usage line would name the program alone; ours names the command too.
    QString texto = m_parser.helpText();
    const qsizetype fimDaPrimeira = texto.indexOf(QLatin1Char('\n'));
    texto.replace(0, fimDaPrimeira,
                  QStringLiteral("Uso: tipolux-dgr %1 %2").arg(m_comando, m_sintaxe));
    return texto.trimmed();
}
