// Building blocks the designs share: placed areas, styled text lines, timed
// entrances, the small decorations (bars, rules, badges, rings, stickers,
// confetti, sparkles, bulbs ...) and the pieces several groups' designs use
// (SVG groups, timed and story cards, cast and credits lines, rolling columns).
// Every animated thing registers a function of the template time with c.on, so
// a still poses exactly like a playing frame.
'use strict';

var K = (function () {
  var F = P.F, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;

  var PLACES = {
    c:  { justifyContent: 'center', alignItems: 'center' },
    t:  { justifyContent: 'flex-start', alignItems: 'center', paddingTop: '90px' },
    b:  { justifyContent: 'flex-end', alignItems: 'center', paddingBottom: '110px' },
    bl: { justifyContent: 'flex-end', alignItems: 'flex-start', padding: '0 0 120px 130px' },
    br: { justifyContent: 'flex-end', alignItems: 'flex-end', padding: '0 130px 120px 0' },
    tl: { justifyContent: 'flex-start', alignItems: 'flex-start', padding: '100px 0 0 130px' },
    tr: { justifyContent: 'flex-start', alignItems: 'flex-end', padding: '100px 130px 0 0' },
    l:  { justifyContent: 'center', alignItems: 'flex-start', paddingLeft: '160px' },
    r:  { justifyContent: 'center', alignItems: 'flex-end', paddingRight: '160px' }
  };

  /** A full-frame box that places its children at one of the places above. */
  function area(c, pos, parent) {
    var a = div(parent || c.root, 'fill');
    P.css(a, { boxSizing: 'border-box' });
    P.css(a, PLACES[pos || 'c'] || PLACES.c);
    return a;
  }

  /** Applies a text style: f font key, s size, w weight, c colour, ls
      letter spacing (em), up capitals, it italic, sh shadow, st stroke, and
      the box ones: bg, pad, r (radius), bd (border). */
  function style(e, st) {
    st = st || {};
    var s = e.style;
    if (st.f) s.fontFamily = F[st.f] || st.f;
    if (st.s) s.fontSize = st.s + 'px';
    if (st.w) s.fontWeight = st.w;
    if (st.c) s.color = st.c;
    if (st.ls != null) s.letterSpacing = st.ls + 'em';
    if (st.up) s.textTransform = 'uppercase';
    if (st.lo) s.textTransform = 'lowercase';
    if (st.it) s.fontStyle = 'italic';
    if (st.sh) s.textShadow = st.sh;
    if (st.st) { s.webkitTextStroke = st.st; s.paintOrder = 'stroke fill'; }
    if (st.bg) s.background = st.bg;
    if (st.pad) s.padding = st.pad;
    if (st.r != null) s.borderRadius = st.r + 'px';
    if (st.bd) s.border = st.bd;
    if (st.lh) s.lineHeight = st.lh;
    if (st.mt != null) s.marginTop = st.mt + 'px';
    if (st.ta) s.textAlign = st.ta;
    if (st.grad) {
      s.backgroundImage = st.grad;
      s.webkitBackgroundClip = 'text';
      s.backgroundClip = 'text';
      s.color = 'transparent';
      s.webkitTextFillColor = 'transparent';
    }
    if (st.css) P.css(e, st.css);
    return e;
  }

  /** One line of words, shown as text only, shrunk to fit maxW. */
  function line(parent, text, st, maxW) {
    var e = div(parent, 't', text);
    style(e, st);
    if (maxW) fitLater(e, maxW);
    return e;
  }

  // Fitting needs layout, which a fresh element has once it is in the page.
  function fitLater(e, maxW) { e._fit = maxW; }
  function fitAll(root) {
    var list = root.querySelectorAll('.t');
    for (var i = 0; i < list.length; ++i) {
      var e = list[i];
      if (!e._fit) continue;
      var w = e.scrollWidth;
      if (w > e._fit && w > 0) {
        var size = parseFloat(getComputedStyle(e).fontSize) || 100;
        e.style.fontSize = (size * e._fit / w * 0.97).toFixed(1) + 'px';
      }
    }
  }

  /** Starts the element's entrance: an In piece by name, or "L:kind" for
      letters and "W:kind" for words one after another. */
  function enter(c, e, kind, a, d, step) {
    if (!kind || kind === 'none') return e;
    d = d == null ? 0.7 : d;
    var m = /^([LW]):(\w+)$/.exec(kind);
    if (m) {
      var text = e.textContent;
      e.textContent = '';
      var parts = m[1] === 'L' ? P.letters(e, text) : P.words(e, text);
      var n = parts.length;
      var st = step != null ? step : Math.min(0.08, d / Math.max(1, n));
      c.on(P.each(parts, a, st, d * 0.6, m[2]));
      e._parts = parts;
      return e;
    }
    var f = P.In[kind];
    if (f) c.on(f(e, a, d));
    return e;
  }

  /** A block of lines: [code or '=literal', style, entrance] each, placed at
      pos, one after another from a; the whole block is done well before the
      still time. Returns the column and its lines (missing words skipped). */
  function block(c, o) {
    var pos = area(c, o.pos, o.parent);
    var holder = pos;
    if (o.panel) {
      holder = div(pos, 'col', null, { alignItems: o.align || 'center' });
      style(holder, o.panel);
    }
    var col = div(holder, 'col', null, { alignItems: o.align || 'center' });
    if (o.gapPx) col.style.gap = o.gapPx + 'px';
    var at = o.at != null ? o.at : 0.3, gap = o.gap != null ? o.gap : 0.35, d = o.d != null ? o.d : 0.7;
    var lines = [];
    o.lines.forEach(function (spec) {
      var txt = spec[0].charAt(0) === '=' ? spec[0].slice(1) : c.word(spec[0]);
      if (!txt) return;
      var e = line(col, txt, spec[1], o.maxW || 1600);
      lines.push({ e: e, kind: spec[2] || o.enter || 'rise', spec: spec });
    });
    var end = at + gap * Math.max(0, lines.length - 1) + d;
    var room = Math.max(0.4, c.hold - 0.2);
    var k = end > room ? room / end : 1;
    lines.forEach(function (l, i) { enter(c, l.e, l.kind, (at + gap * i) * k, d * k); });
    if (o.panel && o.panelIn) enter(c, holder, o.panelIn, Math.max(0, at * k - 0.15), d * k);
    return { area: pos, col: col, panel: holder, lines: lines, end: end * k };
  }

  // ---- Decorations -----------------------------------------------------------

  function box(parent, x, y, w, h, st) {
    var e = div(parent, 'abs', null, { left: x + 'px', top: y + 'px', width: w + 'px', height: h + 'px' });
    return style(e, st);
  }

  /** Letterbox bars that slide in from the top and bottom. */
  function bars(c, h, a, d, colour) {
    var top = box(c.root, 0, 0, c.W, h, { bg: colour || '#000' });
    var bottom = box(c.root, 0, c.H - h, c.W, h, { bg: colour || '#000' });
    top.classList.add('nobox');
    bottom.classList.add('nobox');
    c.on(function (t) {
      var p = eo(pr(t, a, d));
      pose(top, { y: -(1 - p) * h });
      pose(bottom, { y: (1 - p) * h });
    });
    return [top, bottom];
  }

  /** A thin rule that grows from its middle. */
  function rule(c, parent, w, colour, a, d, thick) {
    var e = div(parent, null, null,
        { width: w + 'px', height: (thick || 3) + 'px', background: colour, margin: '14px 0' });
    c.on(P.In.stretch(e, a, d));
    return e;
  }

  /** A pill-shaped badge. */
  function badge(parent, text, bg, colour, size) {
    return line(parent, text, { s: size || 34, w: 800, c: colour || '#fff', bg: bg || '#e11d48',
        pad: '0.22em 0.7em', r: 999, ls: 0.06 });
  }

  /** A round icon holding a glyph. */
  function icon(parent, glyph, size, bg, colour) {
    var e = div(parent, 't', glyph, {
      width: size + 'px', height: size + 'px', borderRadius: '50%', background: bg || '#fff',
      color: colour || '#000', fontSize: (size * 0.55) + 'px', display: 'flex', alignItems: 'center',
      justifyContent: 'center', fontFamily: F.symbol, fontWeight: 400, lineHeight: 1
    });
    return e;
  }

  /** A ring (circle outline), optionally spinning with a gap in it. */
  function ring(c, parent, size, colour, width, period, x, y) {
    var e = div(parent, x != null ? 'abs' : null, null, {
      width: size + 'px', height: size + 'px', borderRadius: '50%', boxSizing: 'border-box',
      border: width + 'px solid ' + colour, borderTopColor: period ? 'transparent' : colour
    });
    if (x != null) P.css(e, { left: (x - size / 2) + 'px', top: (y - size / 2) + 'px' });
    if (period) c.on(P.Loop.spin(e, period));
    return e;
  }

  /** Small pieces falling from the top (confetti), all posed from t. */
  function confetti(c, n, a, colours, spread) {
    var list = [];
    for (var i = 0; i < n; ++i) {
      var w = 10 + P.rnd(i) * 14, h = 16 + P.rnd(i + 50) * 16;
      var e = box(c.root, 0, 0, w, h, { bg: colours[i % colours.length] });
      e.classList.add('nobox');
      list.push({ e: e, x: c.W / 2 + (P.rnd(i + 7) - 0.5) * (spread || c.W), v: 260 + P.rnd(i + 3) * 300,
                  vx: (P.rnd(i + 11) - 0.5) * 500, r: P.rnd(i + 13) * 720, d: P.rnd(i + 17) * 0.6 });
    }
    c.on(function (t) {
      list.forEach(function (q) {
        var k = t - a - q.d;
        if (k <= 0) { pose(q.e, { o: 0 }); return; }
        var y = -40 + q.v * k + 90 * k * k * 0.5;
        pose(q.e, { x: q.x + q.vx * k * 0.5, y: y % (c.H + 80), r: q.r * k, o: 1 });
      });
    });
    return list;
  }

  /** Twinkling four-point stars spread over a rectangle. */
  function sparkles(c, n, x, y, w, h, colour, a, size) {
    for (var i = 0; i < n; ++i) {
      var s = (size || 34) * (0.5 + P.rnd(i + 3));
      var e = div(c.root, 'abs t', '\u2726',
          { left: (x + P.rnd(i + 1) * w) + 'px', top: (y + P.rnd(i + 2) * h) + 'px',
        fontSize: s + 'px', color: colour || '#fff', fontFamily: F.symbol, fontWeight: 400 });
      e.classList.add('nobox');
      (function (e, i) {
        var ph = P.rnd(i + 5) * 6;
        c.on(function (t) {
          if (t < a) { pose(e, { o: 0 }); return; }
          var k = 0.5 + 0.5 * Math.sin((t + ph) * 4.2);
          pose(e, { s: 0.5 + 0.6 * k, r: t * 40, o: Math.min(1, (t - a) * 3) * (0.35 + 0.65 * k) });
        });
      })(e, i);
    }
  }

  /** Bulbs along the edge of an element's rectangle that chase round. */
  function bulbs(c, parent, w, h, n, colour, a) {
    var list = [];
    var per = 2 * (w + h);
    for (var i = 0; i < n; ++i) {
      var d = per * i / n, x, y;
      if (d < w) { x = d; y = 0; } else if (d < w + h) { x = w; y = d - w; }
      else if (d < 2 * w + h) { x = w - (d - w - h); y = h; } else { x = 0; y = h - (d - 2 * w - h); }
      var b = div(parent, 'abs', null,
          { left: (x - 9) + 'px', top: (y - 9) + 'px', width: '18px', height: '18px',
        borderRadius: '50%', background: colour || '#ffe08a' });
      list.push(b);
    }
    c.on(function (t) {
      var k = Math.floor(t * 8);
      list.forEach(function (b, i) { pose(b, { o: t < a ? 0 : ((i + k) % 3 === 0 ? 1 : 0.35) }); });
    });
    return list;
  }

  /** A counter that runs to its value. */
  function counter(c, e, a, d, from, to, fmt) { c.on(P.count(e, a, d, from, to, fmt)); return e; }

  /** A frame border drawn side by side. */
  function drawFrame(c, parent, w, h, colour, thick, a, d) {
    var sides = [
      box(parent, 0, 0, w, thick, { bg: colour }), box(parent, w - thick, 0, thick, h, { bg: colour }),
      box(parent, 0, h - thick, w, thick, { bg: colour }), box(parent, 0, 0, thick, h, { bg: colour })
    ];
    sides[0].style.transformOrigin = '0 0'; sides[1].style.transformOrigin = '0 0';
    sides[2].style.transformOrigin = '100% 0'; sides[3].style.transformOrigin = '0 100%';
    c.on(function (t) {
      sides.forEach(function (s, i) {
        var p = eo(pr(t, a + i * d / 4, d / 4));
        if (i % 2 === 0) pose(s, { sx: Math.max(0.001, p), o: p > 0 ? 1 : 0 });
        else pose(s, { sy: Math.max(0.001, p), o: p > 0 ? 1 : 0 });
      });
    });
    return sides;
  }

  /** Horizontal bands (of colour) sweeping in one after another. */
  function bands(c, parent, colours, w, h, a, d, fromRight) {
    var col = div(parent, 'col', null, { alignItems: 'stretch' });
    colours.forEach(function (colour, i) {
      var b = div(col, null, null,
          { width: w + 'px', height: h + 'px', background: colour,
          transformOrigin: fromRight ? '100% 50%' : '0 50%' });
      c.on(function (t) { var p = eo(pr(t, a + i * 0.08, d)); pose(b, { sx: Math.max(0.001, p) }); });
    });
    return col;
  }

  /** A looping float or pulse on an element, after its entrance. */
  function alive(c, e, kind, a, amount) {
    if (kind === 'float') c.on(P.Loop.float(e, amount || 8, 3, a));
    else if (kind === 'pulse') c.on(P.Loop.pulse(e, 96, amount || 0.05, a));
    return e;
  }

  function bpm(c) {
    var b = parseFloat(c.word('B'));
    return isFinite(b) && b >= 30 && b <= 300 ? b : 96;
  }

  // Pieces that designs of several groups use; designs.js hands them out as D.svg and so on.

  /** A group of SVG elements (shapes or words); words go in as text content only. */
  function svg(parent, w, h) {
    var ns = 'http://www.w3.org/2000/svg';
    var s = document.createElementNS(ns, 'svg');
    s.setAttribute('width', w); s.setAttribute('height', h); s.setAttribute('viewBox', '0 0 ' + w + ' ' + h);
    s.style.position = 'absolute'; s.style.left = '0'; s.style.top = '0';
    parent.appendChild(s);
    return {
      el: s,
      add: function (parentEl, tag, attrs, text) {
        var e = document.createElementNS(ns, tag);
        for (var k in attrs) e.setAttribute(k, attrs[k]);
        if (text != null) e.textContent = text;
        (parentEl || s).appendChild(e);
        return e;
      }
    };
  }

  /** Cards shown one after another in one place: each [lines, from, to]; the
      last one stays. lines are [text, style] pairs. Returns the card areas. */
  function cards(c, list, pos) {
    return list.map(function (q, i) {
      var a = area(c, pos || 'c');
      q[0].forEach(function (l) { if (l[0]) line(a, l[0], l[1], 1600); });
      var last = i === list.length - 1;
      c.on(function (t) {
        var inP = eo(pr(t, q[1], 0.6)), out = last ? 0 : pr(t, q[2] - 0.5, 0.5);
        pose(a, { o: inP * (1 - out), s: 0.97 + 0.03 * inP });
      });
      return a;
    });
  }

  /** A white story card (rounded, shadowed) holding lines; pops in at a. */
  function card(c, pos, a, st) {
    var place = area(c, pos || 'c');
    var card = div(place, 'col', null,
        { background: '#fff', borderRadius: '34px', padding: '36px 60px',
        boxShadow: '0 10px 30px rgba(0,0,0,.35)', maxWidth: '1300px' });
    if (st) style(card, st);
    c.on(P.In.pop(card, a == null ? 0.3 : a, 0.5));
    return card;
  }

  /** A white sticker card with dark words, tilted, slapped on. */
  function sticker(c, parent, text, o) {
    o = o || {};
    var e = line(parent, text, { f: o.f || 'round', s: o.s || 64, w: 800, c: o.c || '#111',
        bg: o.bg || '#fff', pad: o.pad || '0.25em 0.6em', r: o.r == null ? 18 : o.r,
        css: { boxShadow: '0 6px 0 rgba(0,0,0,.25)' } }, o.maxW || 1400);
    var rot = o.rot || 0;
    c.on(function (t) {
      var p = pr(t, o.a || 0.3, 0.4);
      pose(e, { r: rot + (1 - p) * 20, s: p <= 0 ? 0.001 : 0.4 + 0.6 * P.back(p), o: p > 0 ? 1 : 0 });
    });
    return e;
  }

  /** The CAST lines as name and role ("Name as Role"). */
  function cast(c) {
    return c.lines('K').map(function (l) {
      var i = l.toLowerCase().lastIndexOf(' as ');
      return i < 0 ? { name: l, role: '' } : { name: l.slice(0, i).trim(), role: l.slice(i + 4).trim() };
    });
  }

  /** The CREDITS lines as role and name ("ROLE: Name"; a line without a colon is a name). */
  function credits(c, code) {
    return c.lines(code || 'C').map(function (l) {
      var i = l.indexOf(':');
      return i < 0 ? { role: '', name: l } : { role: l.slice(0, i).trim(), name: l.slice(i + 1).trim() };
    });
  }

  /** A column that rolls up from below the frame and stops where it is centred
      at time end; returns the column. */
  function roll(c, parent, a, end, h) {
    var col = div(parent, 'col', null, { alignItems: 'center' });
    c.on(function (t) {
      var height = h || c.H;
      var p = pr(t, a, end - a);
      pose(col, { y: (1 - p) * (height * 0.5 + col.offsetHeight * 0.5 + 40) });
    });
    return col;
  }

  return {
    area: area, style: style, line: line, fitAll: fitAll, enter: enter, block: block, box: box,
        bars: bars, rule: rule,
    badge: badge, icon: icon, ring: ring, confetti: confetti, sparkles: sparkles, bulbs: bulbs,
        counter: counter,
    drawFrame: drawFrame, bands: bands, alive: alive, bpm: bpm,
    svg: svg, cards: cards, card: card, sticker: sticker, cast: cast, credits: credits, roll: roll
  };
})();
