"""Layer-by-layer steady-state model of the sample plate-fin exchanger.

A vertical brazed-aluminium core, end A at the top, with three streams:

  1  hot feed gas      enters at end A, flows down  (layer type A)
  2  cold residue gas  enters at end B, flows up    (layer type B)
  3  propane refrigerant in a thermosiphon loop: saturated liquid from the drum, subcooled by
     the liquid head of the downcomer, enters at end B, partly boils on its way up (type C)

Every layer is followed separately along the core. Each parting sheet between two layers takes
the temperature that balances the heat the two layers give it (no longitudinal conduction, no
heat leak), so whatever one layer loses through a sheet the neighbour gains: the heat balance of
the exchanger closes by construction and the model's balance error is only its convergence
error. A layer at the edge of the stack has one parting sheet only (its other side is the cap
sheet). Distributor zones at both ends transfer heat with 30 % of the main-fin conductance.

Gas streams have a constant specific heat, so the temperature change of a layer over a step
follows the exact exponential approach to the mean wall temperature of that step. The
refrigerant is marched in enthalpy: liquid heats up to its bubble point, then boils with a
temperature glide (bubble to dew point, linear in vapour fraction) that shifts with the local
pressure (+16 K/bar near 1.1 bar, the slope of the propane saturation curve). While it is liquid
its pressure falls with the liquid head; once it boils, by two-phase friction, which grows with
the vapour fraction (the head of the light two-phase column is part of the loop balance, taken
in the riser, not along the layer). The boiling
side conductance rises smoothly from its liquid value to its boiling value over the first 2 %
of vapour fraction, which keeps the iteration from oscillating at the onset of boiling.

The layers are solved by Gauss-Seidel sweeps with under-relaxation until no temperature moves by
more than 1e-6 K.
"""

import math

G = 9.81
GLIDE = 4.5


class Gas:
    def __init__(self, flow, cp, t_in, p_in, dp, ha_layer):
        self.flow = flow  # kg/s, whole stream
        self.cp = cp  # J/(kg K)
        self.t_in = t_in  # degC
        self.p_in = p_in  # bar
        self.dp = dp  # bar over the core
        self.ha_layer = ha_layer  # W/(K m) of one layer, both faces


class Refrigerant:
    """Propane with 3 % ethane: a small boiling range."""

    def __init__(self, flow, p_drum, liquid_head, ha_liquid, ha_boiling):
        self.flow = flow
        self.p_drum = p_drum  # bar
        self.p_in = p_drum + liquid_head  # bar at the bottom inlet
        self.cp_liquid = 2250.0
        self.cp_vapour = 1450.0
        self.latent = 420e3
        self.rho_liquid = 600.0
        self.ha_liquid = ha_liquid
        self.ha_boiling = ha_boiling
        self.t_in = self.bubble(p_drum)  # saturated in the drum

    def bubble(self, p):
        return -43.6 + 16.0 * (p - 1.05)

    def dew(self, p):
        return self.bubble(p) + GLIDE

    def rho_vapour(self, p):
        return 2.6 * p / 1.05

    def state(self, h, p):
        """Temperature and vapour fraction for enthalpy h (J/kg above the inlet liquid)."""
        h_liquid = self.cp_liquid * (self.bubble(p) - self.t_in)
        if h < h_liquid:
            return self.t_in + h / self.cp_liquid, 0.0
        x = (h - h_liquid) / self.latent
        if x <= 1.0:
            return self.bubble(p) + (self.dew(p) - self.bubble(p)) * x, x
        return self.dew(p) + (h - h_liquid - self.latent) / self.cp_vapour, 1.0

    def rho(self, x, p):
        return 1.0 / (x / self.rho_vapour(p) + (1.0 - x) / self.rho_liquid)

    def pressure_gradient(self, x):
        """bar/m along the flow: the liquid head while subcooled, then two-phase friction."""
        if x <= 0.0:
            return self.rho_liquid * G / 1e5
        return 0.012 * x / 0.5

    def ha(self, x):
        return self.ha_liquid + (self.ha_boiling - self.ha_liquid) * min(1.0, x / 0.02)


class Exchanger:
    def __init__(self, pattern, length, distributor, hot, cold, refrigerant, steps=48):
        self.pattern = pattern  # one letter per layer, bottom (layer 1) first
        self.length = length
        self.distributor = distributor
        self.hot = hot
        self.cold = cold
        self.ref = refrigerant
        self.steps = steps
        self.dx = length / steps
        self.counts = {s: pattern.count(s) for s in "ABC"}

    # --- geometry helpers ---
    def x(self, k):
        return k * self.dx

    def zone(self, x_mid):
        d = self.distributor
        return 0.3 if (x_mid < d or x_mid > self.length - d) else 1.0

    def walls_of(self, layer):
        n = len(self.pattern)
        return [w for w in (layer - 1, layer) if 0 <= w < n - 1]

    def layer_ha(self, layer, k):
        s = self.pattern[layer]
        if s == "A":
            return self.hot.ha_layer
        if s == "B":
            return self.cold.ha_layer
        return self.ref.ha(self.quality[layer][k])

    def wall_temperature(self, wall, k):
        a = self.layer_ha(wall, k)
        b = self.layer_ha(wall + 1, k)
        return (a * self.t[wall][k] + b * self.t[wall + 1][k]) / (a + b)

    # --- solver ---
    def solve(self):
        n, m = len(self.pattern), self.steps + 1
        start = {"A": self.hot.t_in, "B": self.cold.t_in, "C": self.ref.t_in}
        self.t = [[start[s]] * m for s in self.pattern]
        self.quality = [[0.0] * m for _ in self.pattern]
        self.enthalpy = [[0.0] * m for _ in self.pattern]
        self.pressure = [[0.0] * m for _ in self.pattern]
        self.tw = [[0.0] * m for _ in range(n - 1)]
        for sweep in range(20000):
            moved = 0.0
            for layer in range(n):
                for w in self.walls_of(layer):
                    for k in range(m):
                        self.tw[w][k] = self.wall_temperature(w, k)
                new_t = self.march(layer)
                for k in range(m):
                    d = new_t[k] - self.t[layer][k]
                    moved = max(moved, abs(d))
                    self.t[layer][k] += 0.5 * d
            if moved < 1e-6:
                break
        self.sweeps = sweep + 1
        for w in range(n - 1):
            for k in range(m):
                self.tw[w][k] = self.wall_temperature(w, k)
        # Final march so the stored enthalpies, qualities and pressures match the temperatures.
        for layer in range(n):
            self.t[layer] = self.march(layer)

    def order(self, layer):
        down = self.pattern[layer] == "A"
        return list(range(self.steps + 1)) if down else list(range(self.steps, -1, -1))

    def mean_wall(self, walls, kp, kk):
        return sum((self.tw[w][kp] + self.tw[w][kk]) / 2 for w in walls) / len(walls)

    def march(self, layer):
        s = self.pattern[layer]
        walls = self.walls_of(layer)
        ks = self.order(layer)
        out = [0.0] * (self.steps + 1)
        if s == "C":
            ref = self.ref
            flow = ref.flow / self.counts["C"]
            h, p = 0.0, ref.p_in
            out[ks[0]] = ref.t_in
            self.enthalpy[layer][ks[0]] = 0.0
            self.quality[layer][ks[0]] = 0.0
            self.pressure[layer][ks[0]] = p
            for kp, kk in zip(ks, ks[1:]):
                x_mid = (kp + kk) / 2 * self.dx
                ha = self.layer_ha(layer, kp) / 2 * len(walls) * self.zone(x_mid)
                h += ha * (self.mean_wall(walls, kp, kk) - out[kp]) * self.dx / flow
                p -= ref.pressure_gradient(self.quality[layer][kp]) * self.dx
                out[kk], x = ref.state(h, p)
                self.enthalpy[layer][kk] = h
                self.quality[layer][kk] = x
                self.pressure[layer][kk] = p
            return out
        gas = self.hot if s == "A" else self.cold
        flow = gas.flow / self.counts[s]
        out[ks[0]] = gas.t_in
        for i, (kp, kk) in enumerate(zip(ks, ks[1:])):
            x_mid = (kp + kk) / 2 * self.dx
            ha = gas.ha_layer / 2 * len(walls) * self.zone(x_mid)
            t_wall = self.mean_wall(walls, kp, kk)
            out[kk] = t_wall + (out[kp] - t_wall) * math.exp(-ha * self.dx / (flow * gas.cp))
        for i, k in enumerate(ks):
            self.enthalpy[layer][k] = gas.cp * (out[k] - gas.t_in)
            self.pressure[layer][k] = gas.p_in - gas.dp * i / self.steps
        return out

    # --- results ---
    def layers_of(self, s):
        return [l for l in range(len(self.pattern)) if self.pattern[l] == s]

    def stream_mean(self, s, k, table=None):
        table = self.t if table is None else table
        ls = self.layers_of(s)
        return sum(table[l][k] for l in ls) / len(ls)

    def outlet_k(self, s):
        return self.steps if s == "A" else 0

    def layer_duty(self, layer):
        """Heat the layer takes up (W); negative for the hot layers."""
        s = self.pattern[layer]
        k = self.outlet_k(s)
        if s == "C":
            return self.ref.flow / self.counts["C"] * self.enthalpy[layer][k]
        gas = self.hot if s == "A" else self.cold
        return gas.flow / self.counts[s] * gas.cp * (self.t[layer][k] - gas.t_in)

    def stream_duty(self, s):
        return sum(self.layer_duty(l) for l in self.layers_of(s))

    def stream_duty_between(self, s, k_from, k_to):
        """Heat taken up by stream s between two points (W), from its enthalpy profile."""
        total = 0.0
        for l in self.layers_of(s):
            flow = {"A": self.hot.flow, "B": self.cold.flow, "C": self.ref.flow}[s]
            total += flow / self.counts[s] * (self.enthalpy[l][k_to] - self.enthalpy[l][k_from])
        return total
