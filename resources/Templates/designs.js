// The register of template designs. Each group's file adds its templates with
// D.add(id, build); a build(c) makes the title's elements inside c.root and
// registers its motion with c.on. A template without a design of its own gets
// the plain one below, so every id always draws its words.
'use strict';

var D = (function () {
  var list = {};

  // Shared looks, by name, for the group files.
  var S = {
    big: { f: 'display', s: 150, w: 800, c: '#fff', sh: '0 6px 24px rgba(0,0,0,.55)' },
    mid: { f: 'sans', s: 64, w: 700, c: '#fff', sh: '0 3px 14px rgba(0,0,0,.6)' },
    small: { f: 'sans', s: 40, w: 600, c: 'rgba(255,255,255,.85)', ls: 0.2, up: true, sh: '0 2px 10px rgba(0,0,0,.6)' },
    serif: { f: 'serif', s: 130, w: 400, c: '#fff', sh: '0 4px 18px rgba(0,0,0,.6)' },
    cond: { f: 'condensed', s: 170, w: 400, c: '#fff', ls: 0.04, sh: '0 4px 18px rgba(0,0,0,.5)' },
    script: { f: 'script', s: 140, w: 700, c: '#fff', sh: '0 4px 16px rgba(0,0,0,.6)' },
    mono: { f: 'mono', s: 64, w: 700, c: '#fff', sh: '0 2px 10px rgba(0,0,0,.7)' },
    round: { f: 'round', s: 72, w: 800, c: '#111' },
    gold: { grad: 'linear-gradient(180deg,#fff3c4 0%,#f5c84c 45%,#b8860b 60%,#ffe9a3 100%)' },
    neon: function (col) { return { c: '#fff', sh: '0 0 6px ' + col + ', 0 0 22px ' + col + ', 0 0 44px ' + col }; }
  };

  /** A look built from presets: mix('big', {c: 'red'}) and so on. */
  function mix() {
    var out = {};
    for (var i = 0; i < arguments.length; ++i) {
      var a = arguments[i];
      if (typeof a === 'string') a = S[a];
      for (var k in a) out[k] = a[k];
    }
    return out;
  }

  /** A design that is a block of lines (see K.block) plus optional extras. */
  function block(o, extra) {
    return function (c) {
      var b = K.block(c, o);
      if (extra) extra(c, b);
    };
  }

  /** The plain design: the template's words, big, centred, rising in. */
  function plain(c) {
    var codes = c.row.codes ? c.row.codes.split(',') : [];
    var lines = codes.map(function (code, i) {
      return [code, i === 1 || codes.length === 1 ? mix('big', { s: 120 }) : mix('small')];
    });
    if (!lines.length) lines = [['=' + c.row.name, mix('big', { s: 110 })]];
    K.block(c, { lines: lines });
  }

  return {
    S: S, mix: mix, block: block,
    // The kit's pieces that designs of several groups call.
    svg: K.svg, cards: K.cards, card: K.card, sticker: K.sticker,
    cast: K.cast, credits: K.credits, roll: K.roll,
    add: function (id, build) { list[id] = build; },
    has: function (id) { return !!list[id]; },
    get: function (id) { return list[id] || plain; }
  };
})();

var Designs = D;
