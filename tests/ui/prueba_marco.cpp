// SPDX-License-Identifier: GPL-2.0-or-later
// The fitting of a window to its designed outer size, decided without a
// window: what each check does with the frame it reads, where the window
// stands and whether it is exposed.
#include "ui/marco.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QMargins& m, std::ostream* os)
{
    *os << "QMargins(" << m.left() << ", " << m.top() << ", " << m.right() << ", " << m.bottom() << ")";
}
QT_END_NAMESPACE

namespace poquer {
namespace {

constexpr QSize kExterior{559, 354};
constexpr QPoint kPrimerLugar{100, 50};
// An uneven frame: any two sides read in each other's place show.
const QMargins kMarco(1, 22, 3, 4);

// The client area a fit at `lugar` (outer top-left) with `marco` asks for.
QRect Cliente(QPoint lugar, QMargins marco)
{
    return QRect(lugar + QPoint(marco.left(), marco.top()), kExterior.shrunkBy(marco));
}

struct Caso {
    const char* nombre;
    const char* que;
    EstadoAjuste antes;
    VistaVentana vista;
    std::optional<QRect> pedido; // what the check asks of the window
    bool asentada;               // after the check
    int intentos;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.que;
}

EstadoAjuste Ajustada(QMargins marco, int intentos, bool asentada = false)
{
    return {marco, Cliente(kPrimerLugar, marco), intentos, true, asentada};
}

const Caso kCasos[] = {
    {"SinGestor", "first show without a manager: fitted at the first place, not settled",
     {}, {QMargins(), false, QRect(0, 0, 10, 10)}, Cliente(kPrimerLugar, QMargins()), false, 1},
    {"MarcoAnunciado", "first show with a frame announced before mapping",
     {}, {kMarco, false, QRect()}, Cliente(kPrimerLugar, kMarco), false, 1},
    {"ExpuestaEnSuSitio", "exposed where it was fitted, with that frame: settled",
     Ajustada(kMarco, 1), {kMarco, true, Cliente(kPrimerLugar, kMarco)}, std::nullopt, true, 1},
    {"EnSuSitioSinMostrar", "where it was fitted but not shown yet: not settled",
     Ajustada(kMarco, 1), {kMarco, false, Cliente(kPrimerLugar, kMarco)}, std::nullopt, false, 1},
    {"ExpuestaEnOtroSitio", "exposed elsewhere than it was fitted: fitted again",
     Ajustada(kMarco, 1), {kMarco, true, QRect(QPoint(0, 0), Cliente(kPrimerLugar, kMarco).size())},
     Cliente(kPrimerLugar, kMarco), false, 2},
    {"SinMasIntentos", "exposed elsewhere after every try: settled where it is",
     Ajustada(kMarco, IntentosAjuste), {kMarco, true, QRect(7, 7, 50, 50)}, std::nullopt, true, IntentosAjuste},
    {"MarcoTardio", "the frame comes after mapping: fitted again at the first place",
     Ajustada(QMargins(), 1), {kMarco, true, Cliente(kPrimerLugar, QMargins())}, Cliente(kPrimerLugar, kMarco), false, 2},
    {"MovidaYNuevoMarco", "settled, moved by the user, then the frame changes: the outer corner stays",
     Ajustada(QMargins(), 2, true), {kMarco, true, QRect(300, 200, 559, 354)}, Cliente({300, 200}, kMarco), true, 2},
    {"AsentadaMismoMarco", "settled and the same frame: nothing",
     Ajustada(kMarco, 1, true), {kMarco, true, QRect(300, 200, 10, 10)}, std::nullopt, true, 1},
    {"MostradaOtraVez", "settled, hidden and shown again, not mapped yet: nothing",
     Ajustada(kMarco, 1, true), {QMargins(), false, QRect(300, 200, 10, 10)}, std::nullopt, true, 1},
    {"MarcoNegativo", "a negative frame, from a manager still at work: nothing",
     Ajustada(QMargins(), 1), {QMargins(0, -20, 0, 0), true, Cliente(kPrimerLugar, QMargins())}, std::nullopt, false, 1},
};

class Decision : public testing::TestWithParam<Caso> {};

TEST_P(Decision, AjustaAsientaONadaSegunLoQueVe)
{
    const Caso& c = GetParam();
    EstadoAjuste estado = c.antes;
    int preguntas = 0;
    const std::optional<QRect> pedido = DecidirAjuste(estado, c.vista, kExterior, [&preguntas] {
        ++preguntas;
        return kPrimerLugar;
    });
    EXPECT_EQ(pedido, c.pedido);
    EXPECT_EQ(estado.asentada, c.asentada);
    EXPECT_EQ(estado.intentos, c.intentos);
    if (pedido) {
        EXPECT_EQ(estado.pedido, *pedido);
        EXPECT_EQ(estado.margenes, c.vista.marco);
        EXPECT_TRUE(estado.ajustada);
        // The first place only until the window has settled: after that the
        // window keeps where the user put it.
        EXPECT_EQ(preguntas, c.antes.asentada ? 0 : 1);
    } else {
        EXPECT_EQ(estado.pedido, c.antes.pedido);
        EXPECT_EQ(estado.margenes, c.antes.margenes);
    }
}

INSTANTIATE_TEST_SUITE_P(Marco, Decision, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

// Checks in a row, as a manager that frames late and puts the window
// elsewhere once: the window settles only when it is seen exposed, in place,
// with the frame of its last fit.
TEST(Marco, SeAsientaSoloExpuestaEnSuSitioYConSuMarco)
{
    EstadoAjuste estado;
    const auto primero = [] { return kPrimerLugar; };
    auto pedido = DecidirAjuste(estado, {QMargins(), false, QRect()}, kExterior, primero);
    ASSERT_TRUE(pedido);
    // Mapped unframed, elsewhere.
    pedido = DecidirAjuste(estado, {QMargins(), true, QRect(5, 5, 559, 354)}, kExterior, primero);
    ASSERT_EQ(pedido, Cliente(kPrimerLugar, QMargins()));
    EXPECT_FALSE(estado.asentada);
    // The frame arrives.
    pedido = DecidirAjuste(estado, {kMarco, true, *pedido}, kExterior, primero);
    ASSERT_EQ(pedido, Cliente(kPrimerLugar, kMarco));
    EXPECT_FALSE(estado.asentada);
    // Where it was put, framed: settled.
    EXPECT_FALSE(DecidirAjuste(estado, {kMarco, true, *pedido}, kExterior, primero));
    EXPECT_TRUE(estado.asentada);
    EXPECT_EQ(estado.margenes, kMarco);
}

TEST(Marco, LasExtensionesSeLeenIzquierdaDerechaArribaAbajo)
{
    EXPECT_EQ(MargenesDeExtensiones({1, 2, 3, 4}), QMargins(1, 3, 2, 4));
    EXPECT_EQ(MargenesDeExtensiones({0, 0, 0, 0}), QMargins());
    // A value no frame can have reads as negative, and is refused as such.
    EXPECT_LT(MargenesDeExtensiones({0, 0, 0xFFFFFFFFu, 0}).top(), 0);
}

} // namespace
} // namespace poquer
