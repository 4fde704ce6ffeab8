// The shared animation pieces of the title templates. A template is built
// once into DOM elements inside a 1080-pixel-high frame; its animation is a
// list of functions of the time t (seconds from the start), each setting only
// transforms, opacity, colours or clips of small elements, so that any moment
// can be posed exactly (a still, or a step of the playing title).
'use strict';

var P = (function () {
  var F = {
    sans: "'Inter', 'DejaVu Sans', sans-serif",
    display: "'League Spartan', 'Inter', sans-serif",
    condensed: "'Bebas Neue', 'League Spartan', sans-serif",
    serif: "'GFS Didot', 'C059', serif",
    book: "'C059', 'GFS Didot', serif",
    script: "'Dancing Script', cursive",
    mono: "'Nimbus Mono PS', 'DejaVu Sans Mono', monospace",
    type: "'GNUTypewriter', 'Nimbus Mono PS', monospace",
    round: "'Manrope', 'Inter', sans-serif",
    comic: "'Comic Neue', 'Humor Sans', sans-serif",
    hand: "'Humor Sans', 'Comic Neue', sans-serif",
    symbol: "'DejaVu Sans', sans-serif"
  };

  var SAMPLE = {
    A: 'Artist', S: 'Song', F: '', L: 'FENNOVA by ZOLT', D: 'Tazzel', H: '@artist', B: '96',
    T: 'One night. One song.', Y: 'Toronto, ON', N: 'The story continues \u00b7 2027',
    E: 'For everyone who danced with us.', W: 'Best Music Video',
    X: 'dancing in the city lights till the morning comes', K: 'Artist as The Star',
    C: 'Directed by: Tazzel\nEdited by: QUARRYTONE'
  };

  // Easing and time.
  function cl(x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }
  function pr(t, a, d) { return d <= 0 ? (t >= a ? 1 : 0) : cl((t - a) / d); }
  function eo(p) { return 1 - Math.pow(1 - p, 3); }
  function ei(p) { return p * p * p; }
  function eio(p) { return p < 0.5 ? 4 * p * p * p : 1 - Math.pow(-2 * p + 2, 3) / 2; }
  function back(p) { var c = 1.9; return 1 + (c + 1) * Math.pow(p - 1, 3) + c * Math.pow(p - 1, 2); }
  function bounce(p) {
    var n = 7.5625, d = 2.75;
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) { p -= 1.5 / d; return n * p * p + 0.75; }
    if (p < 2.5 / d) { p -= 2.25 / d; return n * p * p + 0.9375; }
    p -= 2.625 / d; return n * p * p + 0.984375;
  }
  function lerp(a, b, p) { return a + (b - a) * p; }
  function rnd(i) { var x = Math.sin(i * 127.1 + 311.7) * 43758.5453; return x - Math.floor(x); }

  // Elements. Words only ever go in as textContent.
  function div(parent, cls, text, style) {
    var e = document.createElement('div');
    if (cls) e.className = cls;
    if (text != null) e.textContent = text;
    if (style) css(e, style);
    parent.appendChild(e);
    return e;
  }
  function css(e, style) { for (var k in style) e.style[k] = style[k]; return e; }
  function letters(parent, text) {
    var out = [];
    Array.from(text).forEach(function (ch) {
      var s = document.createElement('span');
      s.className = 'l';
      s.textContent = ch;
      parent.appendChild(s);
      out.push(s);
    });
    return out;
  }
  function words(parent, text, gap) {
    var out = [];
    text.split(/\s+/).filter(Boolean).forEach(function (w, i) {
      var s = document.createElement('span');
      s.className = 'l';
      s.textContent = w;
      if (i > 0) s.style.marginLeft = (gap || 0.28) + 'em';
      parent.appendChild(s);
      out.push(s);
    });
    return out;
  }

  /** Sets an element's pose: translation, rotation, scale and opacity. */
  function pose(e, o) {
    var s = '';
    if (o.x || o.y) s += 'translate(' + (o.x || 0).toFixed(2) + 'px,' + (o.y || 0).toFixed(2) + 'px) ';
    if (o.r) s += 'rotate(' + o.r.toFixed(2) + 'deg) ';
    if (o.sk) s += 'skewX(' + o.sk.toFixed(2) + 'deg) ';
    var sx = o.sx != null ? o.sx : (o.s != null ? o.s : 1);
    var sy = o.sy != null ? o.sy : (o.s != null ? o.s : 1);
    if (sx !== 1 || sy !== 1) s += 'scale(' + sx.toFixed(4) + ',' + sy.toFixed(4) + ') ';
    if (e._tf !== s) { e.style.transform = s || 'none'; e._tf = s; }
    if (o.o != null) {
      var op = cl(o.o).toFixed(3);
      if (e._op !== op) { e.style.opacity = op; e._op = op; }
    }
  }
  function clip(e, top, right, bottom, left) {
    var v = 'inset(' + (top * 100).toFixed(2) + '% ' + (right * 100).toFixed(2) + '% ' + (bottom * 100).toFixed(2) + '% ' + (left * 100).toFixed(2) + '%)';
    if (e._clip !== v) { e.style.clipPath = v; e.style.webkitClipPath = v; e._clip = v; }
  }
  function setText(e, text) { if (e.textContent !== text) e.textContent = text; }
  function setColor(e, c) { if (e._c !== c) { e.style.color = c; e._c = c; } }
  function setBg(e, c) { if (e._bg !== c) { e.style.background = c; e._bg = c; } }

  /** Shrinks an element's font until its text fits the width. */
  function fit(e, maxW) {
    var w = e.scrollWidth;
    if (w > maxW && w > 0) e.style.fontSize = (parseFloat(e.style.fontSize || '100') * maxW / w * 0.98) + 'px';
  }

  // Entrance pieces: each returns a function of t. "a" is the start and "d"
  // the duration in seconds; at a + d the element stands in its place.
  var In = {
    none: function () { return function () {}; },
    fade: function (e, a, d) { return function (t) { pose(e, { o: eo(pr(t, a, d)) }); }; },
    rise: function (e, a, d, dist) {
      dist = dist == null ? 60 : dist;
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { y: (1 - p) * dist, o: p }); };
    },
    drop: function (e, a, d, dist) {
      dist = dist == null ? 60 : dist;
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { y: -(1 - p) * dist, o: p }); };
    },
    slideL: function (e, a, d, dist) {
      dist = dist == null ? 200 : dist;
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { x: -(1 - p) * dist, o: Math.min(1, p * 2) }); };
    },
    slideR: function (e, a, d, dist) {
      dist = dist == null ? 200 : dist;
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { x: (1 - p) * dist, o: Math.min(1, p * 2) }); };
    },
    pop: function (e, a, d) {
      return function (t) { var p = pr(t, a, d); pose(e, { s: p <= 0 ? 0.001 : 0.2 + 0.8 * back(p), o: Math.min(1, p * 3) }); };
    },
    zoom: function (e, a, d) {
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { s: lerp(0.6, 1, p), o: p }); };
    },
    shrink: function (e, a, d) {
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { s: lerp(1.6, 1, p), o: p }); };
    },
    slam: function (e, a, d) {
      return function (t) { var p = pr(t, a, d); pose(e, { s: lerp(3.2, 1, eo(p)), o: p > 0 ? Math.min(1, p * 4) : 0 }); };
    },
    spin: function (e, a, d) {
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { r: (1 - p) * -360, s: lerp(0.2, 1, p), o: Math.min(1, p * 2) }); };
    },
    flip: function (e, a, d) {
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { sy: Math.max(0.001, p), o: p > 0 ? 1 : 0 }); };
    },
    stretch: function (e, a, d) {
      return function (t) { var p = eo(pr(t, a, d)); pose(e, { sx: Math.max(0.001, p), o: p > 0 ? 1 : 0 }); };
    },
    wipe: function (e, a, d) {
      return function (t) { var p = eio(pr(t, a, d)); clip(e, 0, 1 - p, 0, 0); };
    },
    wipeDown: function (e, a, d) {
      return function (t) { var p = eio(pr(t, a, d)); clip(e, 0, 0, 1 - p, 0); };
    },
    wipeUp: function (e, a, d) {
      return function (t) { var p = eio(pr(t, a, d)); clip(e, 1 - p, 0, 0, 0); };
    },
    open: function (e, a, d) {
      return function (t) { var p = eio(pr(t, a, d)) / 2; clip(e, 0, 0.5 - p, 0, 0.5 - p); };
    },
    flicker: function (e, a, d) {
      return function (t) {
        var p = pr(t, a, d), on;
        if (p <= 0) on = 0;
        else if (p >= 1) on = 1;
        else on = rnd(Math.floor(t * 22) + 7) < 0.25 + 0.7 * p ? 1 : 0.12;
        pose(e, { o: on });
      };
    },
    glitch: function (e, a, d) {
      return function (t) {
        var p = pr(t, a, d);
        if (p >= 1 || p <= 0) {
          pose(e, { o: p >= 1 ? 1 : 0 });
          if (e._gl) { e.style.textShadow = e._shadow || ''; e._gl = false; }
          return;
        }
        var k = Math.floor(t * 30), amp = (1 - p) * 60;
        pose(e, { x: (rnd(k) - 0.5) * amp, sk: (rnd(k + 3) - 0.5) * 30 * (1 - p), o: rnd(k + 9) < 0.2 ? 0.3 : 1 });
        var o = Math.round((rnd(k + 5) - 0.5) * 24 * (1 - p));
        e.style.textShadow = o + 'px 0 0 rgba(255,0,80,.9), ' + (-o) + 'px 0 0 rgba(0,230,255,.9)';
        e._gl = true;
      };
    }
  };

  // Entrances of letters or words one after another.
  var Each = {
    fade: function (s, t, p) { pose(s, { o: p }); },
    type: function (s, t, p) { pose(s, { o: p > 0 ? 1 : 0 }); },
    rise: function (s, t, p) { p = eo(p); pose(s, { y: (1 - p) * 50, o: p }); },
    drop: function (s, t, p) { pose(s, { y: -(1 - bounce(p)) * 320, o: p > 0 ? 1 : 0 }); },
    pop: function (s, t, p) { pose(s, { s: p <= 0 ? 0.001 : 0.2 + 0.8 * back(p), o: p > 0 ? 1 : 0 }); },
    dance: function (s, t, p) { var q = eo(p); pose(s, { x: (1 - q) * 260, y: -Math.sin(q * Math.PI) * 70, o: p > 0 ? 1 : 0 }); },
    spread: function (s, t, p, i, n) { var q = eo(p); pose(s, { x: (1 - q) * ((n - 1) / 2 - i) * 40, o: q }); },
    inflate: function (s, t, p) { pose(s, { s: p <= 0 ? 0.001 : 0.1 + 0.9 * back(p), o: p > 0 ? 1 : 0 }); },
    flick: function (s, t, p, i) { pose(s, { o: p >= 1 ? 1 : (p > 0 && rnd(Math.floor(t * 25) + i) < p ? 1 : 0.05) }); },
    slam: function (s, t, p) { var q = eo(p); pose(s, { s: lerp(2.6, 1, q), o: p > 0 ? Math.min(1, p * 3) : 0 }); }
  };
  function each(list, a, step, d, kind) {
    var f = typeof kind === 'function' ? kind : Each[kind || 'rise'];
    return function (t) {
      for (var i = 0; i < list.length; ++i) f(list[i], t, pr(t, a + i * step, d), i, list.length);
    };
  }

  // Motion that keeps going.
  var Loop = {
    pulse: function (e, bpm, amp, a) {
      var beat = 60 / Math.max(30, Math.min(240, bpm || 96));
      return function (t) {
        if (t < a) return;
        var ph = ((t - a) / beat) % 1;
        pose(e, { s: 1 + amp * Math.exp(-ph * 6) });
      };
    },
    float: function (e, amp, period, a) {
      return function (t) { var k = t - (a || 0); pose(e, { y: Math.sin(k / period * Math.PI * 2) * amp }); };
    },
    spin: function (e, period) { return function (t) { pose(e, { r: (t / period * 360) % 360 }); }; },
    sway: function (e, deg, period) { return function (t) { pose(e, { r: Math.sin(t / period * Math.PI * 2) * deg }); }; },
    shake: function (e, a, d, amp) {
      return function (t) {
        var p = pr(t, a, d);
        if (p <= 0 || p >= 1) { pose(e, {}); return; }
        var k = Math.floor(t * 40), m = amp * (1 - p);
        pose(e, { x: (rnd(k) - 0.5) * m, y: (rnd(k + 1) - 0.5) * m });
      };
    },
    blink: function (e, period, a) {
      return function (t) { pose(e, { o: t < a ? 0 : (((t - a) / period) % 1 < 0.55 ? 1 : 0) }); };
    }
  };

  /** A number counting from one value to another. */
  function count(e, a, d, from, to, format) {
    return function (t) {
      var v = from + (to - from) * eo(pr(t, a, d));
      setText(e, format ? format(v) : String(Math.round(v)));
    };
  }

  /** The bounding box of what a title draws, in frame pixels of the page. */
  function inkBox(root) {
    var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    var all = root.querySelectorAll('*');
    for (var i = 0; i < all.length; ++i) {
      var e = all[i];
      if (e.classList.contains('fill') || e.classList.contains('nobox')) continue;
      if (hidden(e, root)) continue;
      var r = e.getBoundingClientRect();
      if (r.width < 1 || r.height < 1) continue;
      x0 = Math.min(x0, r.left); y0 = Math.min(y0, r.top);
      x1 = Math.max(x1, r.right); y1 = Math.max(y1, r.bottom);
    }
    if (x0 === Infinity) return null;
    return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
  }
  function hidden(e, root) {
    for (; e && e !== root; e = e.parentElement)
      if (e.style.opacity === '0' || e.style.opacity === '0.000' || e.style.display === 'none') return true;
    return false;
  }

  return {
    F: F, SAMPLE: SAMPLE, cl: cl, pr: pr, eo: eo, ei: ei, eio: eio, back: back, bounce: bounce, lerp: lerp, rnd: rnd,
    div: div, css: css, letters: letters, words: words, pose: pose, clip: clip, setText: setText,
    setColor: setColor, setBg: setBg, fit: fit, In: In, Each: Each, each: each, Loop: Loop, count: count, inkBox: inkBox
  };
})();
