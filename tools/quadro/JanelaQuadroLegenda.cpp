#include "tools/quadro/JanelaQuadro.h"

#include "platform/widgets/shell/MessageBox.h"

// What the colours and marks of the rows mean (F1).

void JanelaQuadro::mostrarLegenda()
{
    using Marca = ModeloTrabalhos::Marca;
    const auto linha = [](Marca marca, const QString& texto) {
        return QStringLiteral("<tr><td style=\"background-color:%1; color:#202020\">"
                              "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td><td>&nbsp;%2</td></tr>")
            .arg(ModeloTrabalhos::fundoDaMarca(marca).name(), texto);
    };
    MessageBox::open(
        this, QStringLiteral("Legenda das cores"),
        QStringLiteral("<table cellspacing=\"4\">%1%2%3</table>"
                       "<p>Trabalhos de hoje e da semana aparecem em negrito. Uma busca "
                       "com “Só os próximos trabalhos” também acha os trabalhos "
                       "passados: eles vêm depois dos próximos, em cinza e inclinados. Na "
                       "lista impressa, a coluna Aviso diz HOJE, SEMANA, PASSADO ou "
                       "PROBLEMA.</p>")
            .arg(
                linha(Marca::Hoje, QStringLiteral("Amarelo: trabalho de hoje")),
                linha(Marca::Semana, QStringLiteral("Azul-claro: trabalho dos próximos seis dias")),
                linha(Marca::Problema,
                      QStringLiteral("Rosa: arquivo vazio, danificado ou ilegível; o motivo "
                                     "aparece na linha e na coluna Problema"))),
        Qt::RichText);
}
