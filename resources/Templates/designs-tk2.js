// TikTok style, second part (121-140).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var tk = { f: 'display', w: 900, c: '#fff', st: '10px #000' };

  D.add(121, function (c) {
    var g = D.svg(c.root, c.W, c.H);
    var path = g.add(null, 'path',
        { d: 'M 620 330 C 860 260 1080 380 1120 620 M 1070 560 L 1120 630 L 1180 570', fill: 'none',
        stroke: '#fff', 'stroke-width': 16, 'stroke-linecap': 'round', 'stroke-linejoin': 'round',
        'stroke-dasharray': 1200, 'stroke-dashoffset': 1200 });
    c.on(function (t) {
      path.setAttribute('stroke-dashoffset', String(Math.round(1200 * (1 - P.eio(pr(t, 0.8, 1.0))))));
    });
    var a = K.area(c, 'tl'), col = div(a, 'col', null,
        { alignItems: 'flex-start', marginLeft: '120px', marginTop: '60px' });
    K.enter(c, K.line(col, 'THIS PART', m(tk, { f: 'hand', s: 110 })), 'pop', 0.3, 0.4);
    K.enter(c, K.line(col, c.word('S'), m('small', { s: 44 }), 1000), 'fade', 0.6, 0.5);
  });
  D.add(122, D.block({ at: 0.3, gap: 0.8, d: 1.0,
      lines: [['=STORYTIME', { f: 'round', s: 180, w: 800, c: '#ffd1e8', st: '10px #5b3a8c', ls: 0.02 },
      'L:pop'], ['S', { f: 'round', s: 60, w: 800, c: '#5b3a8c', bg: '#cfe9ff', pad: '6px 30px', r: 999,
      mt: 20 }, 'rise']] }));
  D.add(123, function (c) {
    var a = K.area(c, 'c');
    K.line(a, 'RATE IT', m(tk, { s: 100 }));
    var bar = div(a, 'row', null,
        { position: 'relative', marginTop: '30px', background: 'rgba(0,0,0,.55)', borderRadius: '20px',
        padding: '10px' });
    for (var i = 1; i <= 10; ++i) K.line(bar, String(i),
        { f: 'sans', s: 50, w: 800, c: '#fff', ta: 'center', css: { width: '110px' } });
    var mark = div(bar, 'abs', null,
        { left: '10px', top: '4px', width: '106px', height: '66px', border: '6px solid #ffd60a',
        borderRadius: '16px', boxSizing: 'border-box' });
    c.on(P.In.zoom(a, 0.2, 0.5));
    c.on(function (t) {
      var p = pr(t, 0.8, 2.4), k = p < 1 ? Math.floor(p * 19) % 10 : 7;
      pose(mark, { x: k * 110 });
    });
  });
  D.add(124, function (c) {
    [['THIS', 0, '#ff2d55'], ['THAT', 1, '#0a84ff']].forEach(function (q) {
      var half = K.box(c.root, q[1] * c.W / 2, 0, c.W / 2, c.H,
          { bg: q[2], css: { display: 'flex', alignItems: 'center', justifyContent: 'center',
          opacity: 0.85 } });
      K.line(half, q[0], m(tk, { s: 190 }));
      c.on(function (t) {
        var k = Math.floor(Math.max(0, t - 0.3) / 0.45);
        pose(half, { o: t < 0.3 ? 0 : (t > 3.0 ? 0.85 : (k % 2 === q[1] ? 0.9 : 0.15)) });
      });
    });
  });
  D.add(125, D.block({ at: 0.3, gap: 0.6, d: 0.8,
      lines: [['=get ready with me', m('script', { s: 130 }), 'wipe'],
      ['S', m('small', { s: 44, c: '#ffd1e8' }), 'fade']] }, function (c) {
    K.sparkles(c, 9, c.W * 0.25, c.H * 0.3, c.W * 0.5, c.H * 0.35, '#fff', 1.0, 44);
  }));
  D.add(126, D.block({ at: 0.3, gap: 0.6, d: 0.5,
      lines: [['=A DAY IN THE LIFE',
      { f: 'condensed', s: 110, c: '#ffd60a', bd: '8px solid #ffd60a', pad: '4px 30px', r: 10, ls: 0.08 },
      'slam'], ['S', m('small', { s: 50, mt: 24 }), 'fade']] },
    function (c, b) { b.col.style.transform = 'rotate(-4deg)'; }));
  D.add(127, function (c) {
    var b = K.block(c, { at: 0, d: 0.01, lines: [['S', m('big', { s: 160, up: true }), 'none']] });
    c.on(function (t) {
      var p = P.eio(pr(t, 0.2, 1.2));
      pose(b.area, { r: p * 360, s: 0.3 + 0.7 * p, o: pr(t, 0.2, 0.3) });
    });
  });
  D.add(128, function (c) {
    var beat = 60 / K.bpm(c);
    var panel = K.box(c.root, 0, c.H / 2 - 190, c.W, 380, { bg: '#ff2d55' });
    panel.classList.add('nobox');
    var b = K.block(c, { at: 0.2, gap: 0.2, d: 0.3,
        lines: [['A', { f: 'display', s: 200, w: 900, c: '#fff', up: true }, 'slam'],
        ['B', { f: 'sans', s: 40, w: 800, c: '#fff', ls: 0.3 }, 'fade']] });
    var cols = [['#ff2d55', '#fff'], ['#ffd60a', '#111'], ['#0a84ff', '#fff'], ['#111', '#ffd60a']];
    c.on(function (t) {
      var k = Math.floor(Math.max(0, t - 0.2) / beat) % cols.length;
      P.setBg(panel, cols[k][0]);
      b.lines.forEach(function (l) { P.setColor(l.e, cols[k][1]); });
      pose(panel, { o: pr(t, 0.1, 0.2) });
    });
    if (b.lines[1]) b.lines[1].e.textContent += ' BPM';
  });
  D.add(129, D.block({ at: 0.2, gap: 0.5, d: 0.4,
      lines: [["=\u26a0 DON'T SCROLL",
      { f: 'display', s: 110, w: 900, c: '#fff', bg: '#e11d48', pad: '10px 40px', r: 14 }, 'slam'],
      ['S', m(tk, { s: 90, mt: 24 }), 'rise']] },
    function (c, b) {
      if (b.lines[0]) c.on(function (t) {
        if (t > 0.6 && t < 3.5) pose(b.lines[0].e, { o: (t * 4) % 1 < 0.6 ? 1 : 0.35 });
      });
    }));
  D.add(130, function (c) {
    var card = D.card(c, 'bl', 0.3,
        { css: { flexDirection: 'row', gap: '30px', padding: '26px 50px 26px 26px' } });
    K.icon(card, '1', 120, '#0a84ff', '#fff').style.fontFamily = P.F.sans;
    var col = div(card, 'col', null, { alignItems: 'flex-start' });
    K.line(col, 'STEP 1', { f: 'sans', s: 36, w: 800, c: '#0a84ff', ls: 0.2 });
    K.line(col, c.word('S'), { f: 'sans', s: 64, w: 800, c: '#111' }, 1100);
  });
  D.add(131, function (c) {
    var a = K.area(c, 'b');
    K.line(a, 'SLOW-MO \u00bd\u00d7',
        { f: 'mono', s: 70, w: 700, c: '#fff', bg: 'rgba(0,0,0,.6)', pad: '6px 30px', r: 10 });
    var line = div(a, null, null,
        { width: '1200px', height: '12px', background: 'rgba(255,255,255,.35)', borderRadius: '6px',
        marginTop: '30px', position: 'relative' });
    var head = div(line, 'abs', null,
        { left: 0, top: '-14px', width: '40px', height: '40px', borderRadius: '50%', background: '#ffd60a' });
    c.on(P.In.rise(a, 0.2, 0.5));
    c.on(function (t) {
      var k = t < 1 ? t * 300 : 300 + (t - 1) * 90;
      pose(head, { x: Math.min(1160, k) });
      pose(line, { sx: 0.6 + 0.4 * eo(pr(t, 0.5, 1.5)) });
    });
  });
  D.add(132, function (c) {
    var words = c.word('X').split(/\s+/).filter(Boolean), hide = 0;
    words.forEach(function (w, i) { if (w.length > words[hide].length) hide = i; });
    var a = K.area(c, 'c'), wrap = div(a, null, null,
        { display: 'flex', flexWrap: 'wrap', justifyContent: 'center', maxWidth: '1500px', rowGap: '12px' });
    words.forEach(function (w, i) {
      var e = K.line(wrap, i === hide ? '\u2007'.repeat(Math.max(3, w.length)) : w,
          { f: 'sans', s: 80, w: 800, c: '#fff', sh: '0 3px 10px rgba(0,0,0,.7)',
          css: { margin: '0 14px' } });
      if (i === hide) P.css(e, { borderBottom: '10px solid #ffd60a' });
      c.on(P.In.rise(e, 0.3 + i * 0.12, 0.4, 30));
    });
    K.enter(c, K.line(a, 'FILL THE BLANK \u2193', m('small', { s: 36, c: '#ffd60a', mt: 30 })),
        'fade', 0.2, 0.5);
  });
  D.add(133, function (c) {
    var a = K.area(c, 'l'), col = div(a, 'col', null, { alignItems: 'flex-start', gap: '20px' });
    K.enter(c, K.line(col, 'TOP 3', m(tk, { s: 110, c: '#ffd60a' })), 'pop', 0.2, 0.4);
    [['3', '\u2026', 1.0], ['2', '\u2026', 2.4], ['1', c.word('S'), 4.0]].forEach(function (q) {
      var row = div(col, 'row', null, { gap: '30px' });
      K.line(row, q[0], { f: 'display', s: 100, w: 900, c: '#111', bg: '#fff', pad: '0 30px', r: 16 });
      K.line(row, q[1], m(tk, { s: 90 }), 1200);
      c.on(P.In.slideL(row, q[2], 0.5, 300));
    });
  });
  D.add(134, function (c) {
    var a = K.area(c, 'br'), row = div(a, 'row', null, { gap: '30px' });
    var col = div(row, 'col', null, { alignItems: 'flex-end' });
    K.line(col, c.word('A'), m(tk, { s: 70 }), 800);
    K.line(col, c.word('F') ? 'reacts with ' + c.word('F') : 'reacts', m('small', { s: 36, up: false }), 800);
    var bub = div(row, null, null,
        { width: '300px', height: '300px', borderRadius: '50%', border: '10px solid #fff',
        background: 'rgba(40,40,40,.6)', boxShadow: '0 8px 30px rgba(0,0,0,.4)' });
    c.on(P.In.pop(bub, 0.2, 0.5)); c.on(P.In.slideR(col, 0.6, 0.5, 200));
  });
  D.add(135, function (c) {
    var words = c.word('X').split(/\s+/).filter(Boolean), lines = [];
    for (var i = 0; i < words.length; i += 4) lines.push(words.slice(i, i + 4).join(' '));
    var slot = (c.hold - 0.4) / Math.max(1, lines.length);
    lines.forEach(function (l, i) {
      var a = K.area(c, 'b');
      K.line(a, l, { f: 'sans', s: 70, w: 700, c: '#fff', bg: '#000', pad: '8px 26px', r: 8 }, 1700);
      var last = i === lines.length - 1;
      c.on(function (t) {
        var k = t - 0.3 - i * slot;
        pose(a, { o: k >= 0 && (last || k < slot) ? 1 : 0 });
      });
    });
  });
  D.add(136, D.block({ at: 0.3, gap: 0.5, d: 0.6, lines: [['S', m('big', { s: 120 }), 'rise']] },
      function (c, b) {
    var n = K.line(b.col, '', { f: 'mono', s: 80, w: 700, c: '#35e8ff', bg: 'rgba(0,0,0,.55)',
        pad: '8px 30px', r: 12, mt: 20 });
    c.on(P.count(n, 0.6, 3.8, 0, 2481337, function (v) {
      return '\u25b6 ' + Math.round(v).toLocaleString('en-US') + ' plays';
    }));
    c.on(P.In.fade(n, 0.5, 0.3));
  }));
  D.add(137, function (c) {
    [1, 2].forEach(function (i) {
      var g = K.box(c.root, i * c.W / 3 - 6, 0, 12, c.H, { bg: '#fff' });
      g.classList.add('nobox');
      c.on(P.In.wipeDown(g, 0.2 + i * 0.15, 0.6));
    });
    K.block(c, { at: 0.9, d: 0.6,
        lines: [['S', { f: 'display', s: 170, w: 900, c: '#fff', bg: 'rgba(0,0,0,.5)', pad: '0 40px',
        up: true }, 'stretch']] });
  });
  D.add(138, function (c) {
    var a = K.area(c, 'c'), bar = div(a, 'row', null,
        { background: '#fff', borderRadius: '999px', padding: '22px 50px', gap: '26px', width: '1300px',
        boxSizing: 'border-box' });
    K.line(bar, '\u25cb', { f: 'symbol', s: 60, w: 400, c: '#888' });
    var field = K.line(bar, '', { f: 'sans', s: 64, w: 600, c: '#111' });
    var text = [c.word('A'), c.word('S')].filter(Boolean).join(' ');
    var parts = P.letters(field, text);
    var cursor = div(field, 'l', '|', { color: '#0a84ff' });
    c.on(P.In.pop(bar, 0.2, 0.4));
    c.on(P.each(parts, 0.8, Math.min(0.09, 3.0 / Math.max(1, parts.length)), 0.01, 'type'));
    c.on(function (t) { pose(cursor, { o: (t * 2) % 1 < 0.6 ? 1 : 0 }); });
    K.fitAll(a);
  });
  D.add(139, function (c) {
    var words = c.word('X').split(/\s+/).filter(Boolean), beat = 60 / K.bpm(c);
    var a = K.area(c, 'c'), e = K.line(a, '', m(tk, { s: 170 }), 1700);
    c.on(function (t) {
      var k = Math.floor(Math.max(0, t - 0.2) / beat), ph = (Math.max(0, t - 0.2) / beat) % 1;
      P.setText(e, t < 0.2 || !words.length ? '' : words[k % words.length]);
      pose(e, { s: 1 + 0.15 * Math.exp(-ph * 8) });
    });
  });
  D.add(140, D.block({ at: 0.3, gap: 0.5, d: 0.5,
      lines: [['=\u2191', m(tk, { s: 140, st: 'none', c: '#ffd60a' }), 'rise'],
      ['=LINK IN BIO', m(tk, { s: 110 }), 'pop'],
      ['H', { f: 'sans', s: 56, w: 800, c: '#111', bg: '#fff', pad: '8px 30px', r: 999, mt: 16 }, 'rise']] },
    function (c, b) {
      c.on(P.Loop.float(b.lines[0].e.parentNode === b.col ? b.lines[0].e : b.col, 14, 0.9, 1.2));
    }));
})();
