// Music awards and 70s TV (181-201).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var gold = '#e8c15a', goldText = m('serif', D.S.gold, { sh: 'none' });
  var cat = m('small', { s: 38, c: gold, ls: 0.35 });
  var groovy = { f: 'display', w: 900, c: '#ffe7a3' };

  function disc(c, parent, size, face) {
    var d = div(parent, null, null,
        { width: size + 'px', height: size + 'px', borderRadius: '50%',
        background: 'radial-gradient(circle,#222 0 9%,' + face + ' 10% 30%,#111 31% 33%,' + face + ' 34% 100%)',
        boxShadow: '0 8px 30px rgba(0,0,0,.5)' });
    c.on(P.Loop.spin(d, 1.8));
    return d;
  }

  D.add(181, function (c) {
    var a = K.area(c, 'c');
    var d = disc(c, a, 380, 'conic-gradient(#b8860b,#ffe9a3,#b8860b,#ffe9a3,#b8860b)');
    c.on(P.In.zoom(d.parentNode === a ? d : d, 0.2, 0.6));
    var plate = K.line(a, c.word('A'), m(goldText, { s: 90, bg: 'none', css: { marginTop: '30px' } }), 1500);
    K.enter(c, plate, 'fade', 1.0, 1.0);
    K.enter(c, K.line(a, c.word('W'), cat, 1500), 'fade', 1.6, 0.8);
  });
  D.add(182, function (c) {
    var a = K.area(c, 'c'), frame = div(a, 'col', null,
        { background: '#141414', border: '18px solid #2b2b2b', outline: '4px solid #9aa4b0',
        padding: '40px 90px' });
    disc(c, frame, 260, 'conic-gradient(#9aa4b0,#f4f7fa,#6d7886,#f4f7fa,#9aa4b0)');
    K.line(frame, c.word('A'), { f: 'serif', s: 70, c: '#eef2f6', mt: 24 }, 900);
    K.line(frame, c.word('S'), { f: 'sans', s: 36, w: 600, c: '#9aa4b0', ls: 0.2, up: true }, 900);
    K.line(frame, 'CERTIFIED PLATINUM', { f: 'sans', s: 24, w: 700, c: '#6d7886', ls: 0.4, mt: 10 });
    c.on(P.In.drop(frame, 0.2, 0.8, 200));
  });
  D.add(183, function (c) {
    var names = [c.word('A')].concat(D.cast(c).map(function (q) { return q.name; })).filter(Boolean);
    var lines = [['=THE NOMINEES ARE', m('small', { s: 36, ls: 0.4 }), 'fade'],
        ['W', m(goldText, { s: 80, css: { marginBottom: '26px' } }), 'fade']];
    names.forEach(function (n) { lines.push(['=' + n, m('serif', { s: 76 }), 'rise']); });
    K.block(c, { at: 0.3, gap: 1.1, d: 0.9, lines: lines });
  });
  D.add(184, function (c) {
    for (var i = 0; i < 6; ++i) (function (i) {
      var beam = K.box(c.root, c.W * (0.1 + i * 0.16) - 40, c.H - 900, 80, 1000,
          { bg: 'linear-gradient(0deg,rgba(255,255,255,.55),rgba(160,200,255,0))',
          css: { transformOrigin: '50% 100%' } });
      beam.classList.add('nobox');
      c.on(function (t) {
        pose(beam, { r: Math.sin(t * 1.3 + i) * 25 * (1 - 0.7 * pr(t, 1.5, 1.5)),
            o: pr(t, 0.1 + i * 0.1, 0.4) });
      });
    })(i);
    K.block(c, { at: 1.6, d: 0.8, lines: [['A', m('big', { s: 170, up: true }), 'rise']] });
  });
  D.add(185, function (c) {
    var wall = K.box(c.root, 0, 0, c.W, c.H,
        { css: { display: 'flex', flexWrap: 'wrap', alignContent: 'center', justifyContent: 'center',
        gap: '40px 90px', overflow: 'hidden', background: 'rgba(18,18,24,.75)' } });
    wall.classList.add('nobox');
    for (var i = 0; i < 24; ++i) K.line(wall, c.word('L') || 'PRESS',
        { f: 'sans', s: 40, w: 800, c: i % 2 ? '#e8c15a' : '#fff', up: true, ls: 0.1 }, 420);
    c.on(P.In.fade(wall, 0.1, 0.8));
    K.block(c, { at: 0.8, d: 0.7,
        lines: [['A', m('big', { s: 150,
        css: { background: 'rgba(10,10,14,.85)', padding: '10px 60px' } }), 'zoom']] });
  });
  D.add(186, D.block({ at: 0.3, gap: 0.4, d: 0.6,
      lines: [['=FIRST WIN', { f: 'display', s: 80, w: 900, c: '#3a2500',
      bg: 'linear-gradient(90deg,#b8860b,#ffe9a3,#b8860b)', pad: '10px 70px', r: 6, ls: 0.2 }, 'stretch'],
      ['W', m(cat, { mt: 24 }), 'fade'], ['A', m(goldText, { s: 140 }), 'rise']] }));
  D.add(187, function (c) {
    var names = [c.word('A')].concat(D.cast(c).map(function (q) { return q.name; })).filter(Boolean);
    while (names.length < 3) names.push('\u2026');
    var a = K.area(c, 'c');
    K.enter(c, K.line(a, c.word('W'), m(cat, { s: 44, css: { marginBottom: '40px' } }), 1500),
        'fade', 0.2, 0.6);
    var row = div(a, 'row', null, { gap: '40px' });
    names.slice(0, 4).forEach(function (n, i) {
      var col = div(row, 'col');
      var cam = div(col, null, null,
          { width: '380px', height: '214px', border: '6px solid rgba(255,255,255,.4)', borderRadius: '10px',
          background: 'rgba(0,0,0,.35)' });
      K.line(col, n, m('mid', { s: 44, mt: 16 }), 380);
      c.on(function (t) {
        var on = t > 1.0 + i * 1.2;
        cam.style.borderColor = on ? gold : 'rgba(255,255,255,.4)';
        pose(col, { o: pr(t, 0.5, 0.4) * (on ? 1 : 0.55) });
      });
    });
  });
  D.add(188, function (c) {
    var b = K.block(c, { pos: 'bl', align: 'flex-start', at: 0.2, gap: 0.6, d: 0.6, enter: 'slideL',
        lines: [['A', { f: 'sans', s: 80, w: 800, c: '#fff', bg: 'rgba(10,10,14,.85)', pad: '10px 34px' }],
        ['=\u266a PLEASE WRAP UP',
        { f: 'sans', s: 40, w: 900, c: '#fff', bg: '#e11d48', pad: '8px 26px', mt: 10 }]] });
    if (b.lines[1]) c.on(function (t) {
      if (t > 1.4) pose(b.lines[1].e, { o: (t * 2.5) % 1 < 0.65 ? 1 : 0.4 });
    });
  });
  D.add(189, D.block({ at: 0.3, d: 0.8,
      panel: { bg: 'linear-gradient(135deg,#b8860b,#ffe9a3 45%,#c9982c 60%,#fff1c1)', pad: '60px 120px',
      r: 12, css: { boxShadow: '0 10px 40px rgba(0,0,0,.5)' } }, panelIn: 'flip',
      lines: [['W', { f: 'serif', s: 90, c: '#3a2500', up: true, ls: 0.06 }, 'fade']] }));
  D.add(190, D.block({ at: 0.8, gap: 1.6, d: 2.0, enter: 'fade',
      lines: [['=A LIFETIME OF MUSIC', m('small', { s: 34, ls: 0.6, c: gold })],
      ['A', m('serif', { s: 140, it: true })]] }, function (c, b) {
    K.rule(c, b.col, 500, gold, 3.0, 1.8, 2);
  }));
  D.add(191, function (c) {
    var a = K.area(c, 'c');
    var bands = K.bands(c, a, ['#e4572e', '#f3a712', '#ffd23f', '#76b041', '#2e86ab', '#7b4b94'],
        c.W, 44, 0.2, 0.8);
    P.css(bands, { position: 'absolute' });
    bands.classList.add('nobox');
    K.enter(c, K.line(a, c.word('S'), m(groovy, { s: 170, c: '#fff', sh: '6px 6px 0 #5b2e12' }), 1600),
        'zoom', 1.0, 0.6);
  });
  D.add(192, function (c) {
    var tv = K.box(c.root, 260, 120, c.W - 520, c.H - 240,
        { r: 60, css: { border: '70px solid #6b3e1f', boxShadow: 'inset 0 0 0 10px #222',
        borderBottomWidth: '150px', boxSizing: 'border-box' } });
    tv.classList.add('nobox');
    [-30, 30].forEach(function (r) {
      var ear = K.box(c.root, c.W / 2 - 4, -140, 8, 320,
          { bg: '#aaa', css: { transformOrigin: '50% 100%' } });
      ear.classList.add('nobox');
      c.on(function (t) { pose(ear, { r: r + Math.sin(t * 2) * 3, o: pr(t, 0.1, 0.4) }); });
    });
    c.on(P.In.zoom(tv, 0.1, 0.6));
    var label = K.line(c.root, c.word('A'),
        { f: 'display', s: 70, w: 900, c: '#ffe7a3', up: true,
        css: { position: 'absolute', left: 0, right: 0, bottom: '150px', textAlign: 'center' } }, 1200);
    c.on(P.In.fade(label, 0.8, 0.6));
  });
  D.add(193, function (c) {
    var a = K.area(c, 'c'), burst = div(a, null, null,
        { position: 'absolute', width: '760px', height: '760px', borderRadius: '50%',
        background: 'repeating-conic-gradient(rgba(255,210,63,.85) 0 10deg,rgba(255,210,63,0) 10deg 20deg)' });
    burst.classList.add('nobox');
    c.on(function (t) {
      var p = pr(t, 0.2, 0.5);
      pose(burst, { s: p <= 0 ? 0.001 : P.back(p), r: t * 20, o: p > 0 ? 1 : 0 });
    });
    K.enter(c, K.line(a, c.word('S'), m(groovy, { s: 150, c: '#fff', sh: '5px 5px 0 #e4572e' }), 1500),
        'pop', 0.6, 0.5);
    K.enter(c, K.line(a, c.word('A'), m(groovy, { s: 60, c: '#fff', sh: '3px 3px 0 #e4572e' }), 1500),
        'fade', 1.0, 0.5);
  });
  D.add(194, function (c) {
    var ball = K.box(c.root, c.W / 2 - 130, 40, 260, 260,
        { r: 130,
        bg: 'linear-gradient(90deg,rgba(0,0,0,.25) 2px,transparent 2px) 0 0/26px 26px, linear-gradient(0deg,rgba(0,0,0,.25) 2px,transparent 2px) 0 0/26px 26px, radial-gradient(circle at 35% 30%,#fff,#bbb 40%,#555)' });
    var cord = K.box(c.root, c.W / 2 - 2, -60, 4, 100, { bg: '#888' });
    c.on(P.In.drop(ball, 0.1, 0.7, 300)); c.on(P.In.drop(cord, 0.1, 0.7, 300));
    K.sparkles(c, 18, 100, 250, c.W - 200, c.H - 350, '#fff', 0.8, 40);
    K.block(c, { pos: 'b', at: 1.0, d: 0.8,
        lines: [['A', m(groovy, { s: 150, c: '#fff', sh: '0 0 20px #bf5af2' }), 'zoom']] });
  });
  D.add(195, function (c) {
    var a = K.area(c, 'c'), hold = div(a, null, null, { position: 'relative' });
    var cols = ['#7b4b94', '#2e86ab', '#76b041', '#f3a712'];
    var echoes = cols.map(function (col) {
      var e = K.line(hold, c.word('A'),
          m(groovy, { s: 170, c: 'transparent', st: '4px ' + col, up: true }), 1500);
      P.css(e, { position: 'absolute', left: 0, top: 0 });
      return e;
    });
    var main = K.line(hold, c.word('A'), m(groovy, { s: 170, c: '#e4572e', up: true }), 1500);
    c.on(function (t) {
      var p = eo(pr(t, 0.4, 1.6));
      echoes.forEach(function (e, i) {
        var k = (4 - i) * 14 * p;
        pose(e, { x: k, y: k, o: pr(t, 0.4 + i * 0.1, 0.3) });
      });
      pose(main, { o: pr(t, 0.2, 0.4) });
    });
  });
  D.add(196, function (c) {
    var a = K.area(c, 'c'), card = div(a, 'row', null,
        { width: '1200px', height: '640px', position: 'relative' });
    ['#c0c0c0', '#c0c000', '#00c0c0', '#00c000', '#c000c0', '#c00000', '#0000c0'].forEach(function (col) {
      div(card, null, null, { flex: '1', height: '100%', background: col });
    });
    var box = div(card, 'col', null,
        { position: 'absolute', left: '200px', right: '200px', top: '190px', background: '#111',
        border: '6px solid #fff', padding: '26px 0' });
    K.line(box, 'PLEASE STAND BY', { f: 'condensed', s: 110, c: '#fff', ls: 0.08 });
    K.line(box, c.word('S'), { f: 'mono', s: 40, w: 700, c: '#ffd23f', up: true }, 760);
    c.on(P.In.fade(card, 0.2, 0.4));
    c.on(function (t) { pose(card, { y: t < 1.2 ? (P.rnd(Math.floor(t * 20)) - 0.5) * 30 : 0 }); });
  });
  D.add(197, function (c) {
    var b = K.block(c, { at: 0.3, d: 0.6,
        panel: { bg: '#1a0d05', pad: '70px 130px', r: 20,
        css: { position: 'relative', border: '6px solid #a0522d' } }, panelIn: 'zoom',
        lines: [['A', m(groovy, { s: 130, c: '#ffe08a', up: true }), 'fade']] });
    K.fitAll(b.panel);
    K.bulbs(c, b.panel, b.panel.offsetWidth, b.panel.offsetHeight, 40, '#ffe08a', 0.5);
  });
  D.add(198, function (c) {
    var a = K.area(c, 'c');
    for (var i = 0; i < 8; ++i) (function (i) {
      var w = div(a, null, null, { position: 'absolute', width: '0', height: '0',
          borderLeft: '160px solid transparent', borderRight: '160px solid transparent',
          borderBottom: '520px solid ' + ['rgba(255,80,160,.55)', 'rgba(80,200,255,.55)'][i % 2],
          transformOrigin: '50% 100%', marginTop: '-520px' });
      w.classList.add('nobox');
      c.on(function (t) {
        var fold = pr(t, 1.6, 1.2);
        pose(w, { r: i * 45 + t * 30, s: Math.max(0.001, 1 - fold), o: pr(t, 0.1, 0.4) });
      });
    })(i);
    K.enter(c, K.line(a, c.word('S'), m(groovy, { s: 160, c: '#fff', sh: '4px 4px 0 #bf5af2' }), 1500),
        'spin', 2.2, 1.0);
  });
  D.add(199, D.block({ at: 0.3, gap: 0.4, d: 2.6,
      lines: [['S', m(groovy, { s: 170, c: '#fff', sh: '5px 5px 0 #e4572e', up: true }), 'L:dance']] }));
  D.add(200, function (c) {
    var b = K.block(c, { pos: 'bl', align: 'flex-start', at: 0.3, gap: 0.3, d: 0.6, enter: 'slideL',
        lines: [['A', { f: 'display', s: 70, w: 900, c: '#fff3d6', bg: '#e86a1a', pad: '10px 50px', r: 999 }],
        ['S', { f: 'display', s: 46, w: 800, c: '#ffd9a8', bg: '#5b2e12', pad: '8px 40px', r: 999, mt: 10,
        css: { marginLeft: '50px' } }]] });
  });
  D.add(201, function (c) {
    for (var i = 0; i < 4; ++i) (function (i) {
      var band = K.box(c.root, 0, 0, c.W, 90,
          { bg: ['rgba(255,0,200,.28)', 'rgba(0,255,230,.25)', 'rgba(255,240,0,.22)',
          'rgba(120,0,255,.28)'][i] });
      band.classList.add('nobox');
      c.on(function (t) {
        var k = Math.floor(t * 12) + i * 7;
        pose(band, { y: P.rnd(k) * (c.H - 90), x: (P.rnd(k + 3) - 0.5) * 60, sy: 0.5 + P.rnd(k + 5) * 1.5 });
      });
    })(i);
    var b = K.block(c, { at: 0.3, gap: 0.3, d: 1.2,
        lines: [['S', m(groovy, { s: 170, c: '#fff', sh: '0 0 10px #ff00c8, 0 0 30px #00ffe6',
        up: true }), 'L:fade']] });
    var parts = b.lines[0] ? b.lines[0].e._parts || [] : [];
    c.on(function (t) {
      parts.forEach(function (s, i) {
        s.style.transform = 'translateY(' + (Math.sin(t * 5 + i * 0.8) * 14).toFixed(1) + 'px) skewX(' +
            (Math.sin(t * 3 + i) * 8).toFixed(1) + 'deg)';
        s._tf = null;
      });
    });
  });
})();
