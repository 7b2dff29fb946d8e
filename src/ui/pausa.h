// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The pauses of a match. As far as the game goes the program stands still:
// no handler of its own runs and no key or click is taken, and both wait, in
// order, for the next pump. Qt meanwhile goes on painting, answering the
// window manager and answering a screen reader over the accessibility bus,
// so the window never looks frozen and the accessibility tree never stops
// answering.
//
// How: the pause runs a nested event loop that leaves user input in the
// platform's queue (QEventLoop::ExcludeUserInputEvents); the one guard every
// handler of the program runs in (Atender) keeps a handler that Qt calls
// meanwhile (a queued call, a screen reader's action) instead of running it;
// and an event filter holds back the ticks of QTimers (one per timer however
// long the pause) and the keys a screen reader's bridge posts back late.
// When the pause ends, all it held goes back to the event queue in the order
// it came, for the next dispatch.
#include <functional>

namespace poquer {

// Pauses for `ms` milliseconds (nothing for 0 or less). Only the program's
// thread, with the application built.
void Pausar(int ms);

// The length of the pause under way, 0 when none is.
int PausaEnCurso();

// Keeps a handler that Qt called during the pause under way (throws
// std::logic_error outside one). It runs in Atender at the first dispatch of
// events after the pause (the next pump, or the message loop once the match
// is over), in its place among what else the pause held back.
void Aplazar(std::function<void()> manejador);

} // namespace poquer
