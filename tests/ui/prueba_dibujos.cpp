// SPDX-License-Identifier: GPL-2.0-or-later
// The die pictures as the table draws them: straight from the compiled-in
// resources through QSvgRenderer, at 32 px and at the larger sizes that
// high-density screens ask for, each found where the face table says it is.
#include "core/caras.h"
#include "ui/imagen_dado.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const QRgb kNegro = qRgb(0, 0, 0);
const QRgb kGris = qRgb(192, 192, 192);
const QRgb kAmarillo = qRgb(255, 255, 0);

// Through the face table, as the table finds them: a row that names another
// face's picture shows as that face's figure.
QString Recurso(int valor, bool marcada)
{
    poquer::IniciarDibujos();
    return poquer::RutaDibujo(marcada ? valor + poquer::NumCaras : valor);
}

QImage Pintar(const QString& recurso, int lado)
{
    QSvgRenderer dibujo(recurso);
    EXPECT_TRUE(dibujo.isValid()) << recurso.toStdString();
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    dibujo.render(&pintor);
    pintor.end();
    return imagen.convertToFormat(QImage::Format_ARGB32);
}

struct Cara {
    int valor;
    bool marcada;
};

// Printed by hand: gtest's fallback would dump the struct's padding bytes.
void PrintTo(const Cara& cara, std::ostream* salida)
{
    *salida << (cara.marcada ? "marcada" : "cara") << cara.valor;
}

std::string NombreCara(const testing::TestParamInfo<Cara>& info)
{
    return (info.param.marcada ? "marcada" : "cara") + std::to_string(info.param.valor);
}

std::vector<Cara> TodasLasCaras()
{
    std::vector<Cara> caras;
    for (bool marcada : {false, true})
        for (int valor = 1; valor <= poquer::NumCaras; ++valor)
            caras.push_back({valor, marcada});
    return caras;
}

class Dibujo : public testing::TestWithParam<Cara> {};

TEST_P(Dibujo, EsUnaCaraDe32ConEsquinasTransparentesYContornoNegro)
{
    const Cara cara = GetParam();
    const QString recurso = Recurso(cara.valor, cara.marcada);
    QSvgRenderer dibujo(recurso);
    ASSERT_TRUE(dibujo.isValid()) << recurso.toStdString();
    EXPECT_EQ(dibujo.defaultSize(), QSize(32, 32));
    EXPECT_EQ(dibujo.viewBoxF(), QRectF(0, 0, 32, 32));

    const QRgb suelo = cara.marcada ? kAmarillo : kGris;
    for (int escala : {1, 2, 4}) {
        SCOPED_TRACE("escala " + std::to_string(escala));
        const int lado = 32 * escala;
        const int u = lado - 1;
        const QImage imagen = Pintar(recurso, lado);
        // Mirrored into all four corners: (0, 0) and its two neighbours lie
        // wholly inside the 3 px cut, so the cloth must show through.
        for (auto [x, y] : {std::pair{0, 0}, {escala, 0}, {0, escala}}) {
            for (auto [px, py] : {std::pair{x, y}, {u - x, y}, {x, u - y}, {u - x, u - y}})
                EXPECT_EQ(qAlpha(imagen.pixel(px, py)), 0) << px << "," << py;
        }
        // Each straight side is one source pixel of solid black, and just
        // inside it, clear of every figure, the ground shows its exact colour.
        const int mitad = 16 * escala;
        for (int d = 0; d < escala; ++d) {
            for (auto [px, py] : {std::pair{mitad, d}, {mitad, u - d}, {d, mitad}, {u - d, mitad}})
                EXPECT_EQ(imagen.pixel(px, py), kNegro) << px << "," << py;
        }
        for (auto [px, py] : {std::pair{2 * escala, mitad}, {u - 2 * escala, mitad},
                              {mitad, 2 * escala}, {mitad, u - 2 * escala}})
            EXPECT_EQ(imagen.pixel(px, py), suelo) << px << "," << py;
    }
}

INSTANTIATE_TEST_SUITE_P(Caras, Dibujo, testing::ValuesIn(TodasLasCaras()), NombreCara);

// The two sets differ in their ground only: wherever one shows pure ground
// the other does too, and every pixel of pure figure colour is the same.
TEST(Dibujos, LasCarasMarcadasSoloCambianElSuelo)
{
    const std::array<QRgb, 4> figura = {kNegro, qRgb(255, 0, 0), qRgb(128, 0, 0),
                                         qRgb(255, 255, 255)};
    for (int valor = 1; valor <= poquer::NumCaras; ++valor) {
        for (int lado : {32, 128}) {
            SCOPED_TRACE("valor " + std::to_string(valor) + ", lado " + std::to_string(lado));
            const QImage normal = Pintar(Recurso(valor, false), lado);
            const QImage marcada = Pintar(Recurso(valor, true), lado);
            int diferencias = 0;
            for (int y = 0; y < lado; ++y) {
                for (int x = 0; x < lado; ++x) {
                    const QRgb n = normal.pixel(x, y);
                    const QRgb m = marcada.pixel(x, y);
                    const bool puro = std::find(figura.begin(), figura.end(), n) != figura.end();
                    if ((n == kGris) != (m == kAmarillo) || (puro && n != m))
                        ++diferencias;
                }
            }
            EXPECT_EQ(diferencias, 0);
        }
    }
}

// Pixels at least half covered by a figure, split into red (red and maroon)
// and black. Both figure colours have no green and both grounds have plenty,
// so green alone tells coverage on either ground; red above green tells the
// hue.
struct Manchas {
    int rojas = 0;
    int negras = 0;
    std::vector<QRect> cajas; // bounding box of each patch of the face's colour
    bool blanco = false;
};

Manchas Analizar(const QImage& imagen, int escala, bool rojo)
{
    const QRgb suelo = imagen.pixel(2 * escala, 16 * escala);
    const int inicio = 3 * escala, fin = 29 * escala; // clear of the outline
    const int lado = imagen.width();
    std::vector<int> clase(lado * lado, 0); // 0 none, 1 red, 2 black
    Manchas manchas;
    for (int y = inicio; y < fin; ++y) {
        for (int x = inicio; x < fin; ++x) {
            const QRgb c = imagen.pixel(x, y);
            if (c == qRgb(255, 255, 255))
                manchas.blanco = true;
            if (qGreen(c) * 2 >= qGreen(suelo))
                continue;
            clase[y * lado + x] = qRed(c) - qGreen(c) > 48 ? 1 : 2;
        }
    }
    const int buscada = rojo ? 1 : 2;
    std::vector<bool> visto(clase.size(), false);
    for (int y = inicio; y < fin; ++y) {
        for (int x = inicio; x < fin; ++x) {
            const int i = y * lado + x;
            if (clase[i] == 0 || visto[i])
                continue;
            QRect caja(x, y, 1, 1);
            std::vector<int> pila{i};
            visto[i] = true;
            while (!pila.empty()) {
                const int j = pila.back();
                pila.pop_back();
                const int jx = j % lado, jy = j / lado;
                caja |= QRect(jx, jy, 1, 1);
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int kx = jx + dx, ky = jy + dy;
                    if (kx < inicio || kx >= fin || ky < inicio || ky >= fin)
                        continue;
                    const int k = ky * lado + kx;
                    if (!visto[k] && clase[k] == clase[i]) {
                        visto[k] = true;
                        pila.push_back(k);
                    }
                }
            }
            (clase[i] == 1 ? manchas.rojas : manchas.negras)++;
            if (clase[i] == buscada)
                manchas.cajas.push_back(caja);
        }
    }
    return manchas;
}

TEST(Dibujos, CadaCaraTieneSuFigura)
{
    struct Esperado {
        int valor;
        bool rojo;
        int manchas;
        int diametro; // across each patch, at 32 px; 0 for the letters
    };
    const Esperado tabla[] = {
        {1, true, 1, 12},  // As: one ball
        {2, true, 1, 0},   // K: one red letter
        {3, false, 1, 0},  // Q: ring and tail in one piece
        {4, false, 1, 0},  // J
        {5, true, 8, 5},   // Rojo: eight dots
        {6, false, 7, 5},  // Negro: seven dots
    };
    for (const Esperado& e : tabla) {
        for (bool marcada : {false, true}) {
            for (int escala : {1, 2, 4}) {
                SCOPED_TRACE(Recurso(e.valor, marcada).toStdString() + " a escala " +
                             std::to_string(escala));
                const Manchas m = Analizar(Pintar(Recurso(e.valor, marcada), 32 * escala),
                                           escala, e.rojo);
                EXPECT_EQ(e.rojo ? m.rojas : m.negras, e.manchas);
                EXPECT_EQ(e.rojo ? m.negras : m.rojas, 0) << "the other colour shows";
                EXPECT_EQ(m.blanco, e.valor == 1) << "only the ball has a highlight";
                if (e.diametro == 0)
                    continue;
                for (const QRect& caja : m.cajas) {
                    EXPECT_EQ(caja.width(), e.diametro * escala);
                    EXPECT_EQ(caja.height(), e.diametro * escala);
                }
            }
        }
    }
}

TEST(Dibujos, LasLetrasSonGrandesYLosPuntosNoSeTocan)
{
    // A letter fills most of the face's height; dots keep apart from one
    // another and from the outline.
    for (int valor : {2, 3, 4}) {
        const Manchas m = Analizar(Pintar(Recurso(valor, false), 32), 1, valor == 2);
        ASSERT_EQ(m.cajas.size(), 1u);
        EXPECT_GE(m.cajas[0].height(), 20) << "valor " << valor;
        EXPECT_GE(m.cajas[0].width(), 14) << "valor " << valor;
    }
    for (int valor : {5, 6}) {
        const Manchas m = Analizar(Pintar(Recurso(valor, false), 32), 1, valor == 5);
        for (size_t i = 0; i < m.cajas.size(); ++i) {
            EXPECT_GE(m.cajas[i].left(), 4);
            EXPECT_GE(m.cajas[i].top(), 4);
            EXPECT_LE(m.cajas[i].right(), 27);
            EXPECT_LE(m.cajas[i].bottom(), 27);
            for (size_t j = i + 1; j < m.cajas.size(); ++j)
                EXPECT_FALSE(m.cajas[i].adjusted(-1, -1, 1, 1).intersects(m.cajas[j]))
                    << "valor " << valor << ": dots " << i << " and " << j;
        }
    }
}

} // namespace
