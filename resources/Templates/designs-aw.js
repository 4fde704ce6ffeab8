// Award show (41-60).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var gold = '#e8c15a', goldText = m('serif', D.S.gold, { sh: 'none' });
  var cat = m('small', { s: 38, c: gold, ls: 0.35 });

  /** Camera flashes: white bursts at fixed places and times. */
  function flashes(c, n, a) {
    for (var i = 0; i < n; ++i) {
      var f = K.box(c.root, P.rnd(i) * (c.W - 160), P.rnd(i + 20) * (c.H - 160), 160, 160,
          { bg: 'radial-gradient(circle,#fff 0,rgba(255,255,255,.6) 20%,rgba(255,255,255,0) 65%)' });
      f.classList.add('nobox');
      (function (f, i) {
        c.on(function (t) {
          var k = ((t - a + P.rnd(i + 3) * 2) % 2);
          pose(f, { o: t < a ? 0 : Math.max(0, 1 - k * 6) });
        });
      })(f, i);
    }
  }

  D.add(41, D.block({ at: 0.4, gap: 0.4, d: 0.7,
      panel: { bg: 'rgba(12,10,8,.85)', pad: '40px 100px', bd: '4px solid ' + gold, r: 6,
      css: { outline: '1px solid ' + gold, outlineOffset: '10px' } }, panelIn: 'zoom',
    lines: [['W', cat], ['A', m(goldText, { s: 120 })],
        ['S', m('small', { s: 44, it: true, up: false, c: '#fff' })]] }));
  D.add(42, function (c) {
    var w = K.area(c, 't');
    K.line(w, c.word('W'), cat, 1500);
    c.on(P.In.fade(w, 0.2, 0.6));
    var tease = K.area(c, 'c');
    K.line(tease, 'AND THE WINNER IS\u2026', m('serif', { s: 80, it: true }), 1500);
    c.on(function (t) { pose(tease, { o: pr(t, 0.5, 0.6) * (1 - pr(t, 2.4, 0.4)) }); });
    var win = K.area(c, 'c');
    K.line(win, c.word('A'), m(goldText, { s: 170 }), 1600);
    c.on(P.In.slam(win, 2.9, 0.45));
    K.sparkles(c, 14, c.W * 0.2, c.H * 0.3, c.W * 0.6, c.H * 0.4, '#ffe9a3', 3.1, 40);
  });
  D.add(43, function (c) {
    [-1, 1].forEach(function (side) {
      var beam = K.box(c.root, c.W / 2 - 350, -200, 700, c.H + 300,
          { bg: 'radial-gradient(ellipse 50% 45% at 50% 70%,rgba(255,250,225,.55),rgba(255,250,225,0) 100%)' });
      beam.classList.add('nobox');
      c.on(function (t) {
        var p = eo(pr(t, 0.2, 2.0));
        pose(beam, { x: side * (1 - p) * 700, o: 0.3 + 0.7 * p });
      });
    });
    K.block(c, { at: 1.8, gap: 0.5, d: 0.9, enter: 'fade',
        lines: [['S', m('serif', { s: 140 })], ['A', m('small')]] });
  });
  D.add(44, function (c) {
    var band = K.box(c.root, 0, c.H * 0.34, c.W, c.H * 0.32,
        { bg: 'linear-gradient(180deg,#7a0010,#c4102a 40%,#8a0012)' });
    c.on(P.In.open(band, 0.2, 0.7));
    flashes(c, 8, 0.8);
    K.block(c, { at: 0.8, d: 0.7,
        lines: [['=ON THE RED CARPET', m('small', { s: 34, c: '#ffd9de' })],
        ['A', m('serif', { s: 150 })]] });
  });
  D.add(45, function (c) {
    var a = K.area(c, 'c'), star = K.line(a, '\u2605',
        { f: 'symbol', s: 720, w: 400, c: '#f0c24b', sh: '0 0 30px rgba(255,200,80,.5)' });
    P.css(star, { position: 'absolute' });
    c.on(function (t) {
      var p = eo(pr(t, 0.2, 1.2));
      pose(star, { r: (1 - p) * 540, s: 0.2 + 0.8 * p, o: p > 0 ? 0.9 : 0 });
    });
    K.block(c, { at: 1.2, gap: 0.4, d: 0.6, enter: 'pop',
        lines: [['A', m('big', { s: 120, c: '#fff', sh: '0 4px 16px rgba(0,0,0,.8)' })],
        ['W', m(cat, { c: '#3a2500', sh: 'none', w: 800 })]] });
  });
  D.add(46, D.block({ pos: 'bl', align: 'flex-start', at: 0.4, gap: 0.3, d: 0.6, enter: 'slideL',
      lines: [['W', { f: 'sans', s: 34, w: 800, c: '#1b1400', bg: gold, pad: '8px 30px', up: true,
      ls: 0.15 }], ['A', { f: 'sans', s: 72, w: 800, c: '#fff', bg: 'rgba(10,10,14,.88)',
      pad: '10px 30px' }]] }));
  D.add(47, function (c) {
    var b = K.block(c, { at: 0.6, gap: 0.35, d: 0.6, enter: 'fade',
        panel: { bg: '#2a0f12', pad: '50px 110px', r: 16,
        css: { position: 'relative', border: '6px solid #8a5a1c' } }, panelIn: 'zoom',
      lines: [['=PERFORMING TONIGHT', m('small', { s: 34, c: '#ffcc66' })],
          ['A', m('big', { s: 110, c: '#fff6dc' })], ['S', m('small', { s: 40, it: true, up: false })]] });
    K.fitAll(b.panel);
    K.bulbs(c, b.panel, b.panel.offsetWidth, b.panel.offsetHeight, 34, '#ffe08a', 0.6);
  });
  D.add(48, D.block({ at: 0.3, gap: 1.2, d: 1.6,
      lines: [['A', m(goldText, { s: 150 }), 'L:fade'], ['W', cat, 'fade']] }, function (c) {
    K.sparkles(c, 24, c.W * 0.15, c.H * 0.25, c.W * 0.7, c.H * 0.5, '#ffd97a', 0.1, 26);
  }));
  D.add(49, function (c) {
    var bug = K.line(c.root, '\u25cf LIVE',
        { f: 'sans', s: 40, w: 900, c: '#fff', bg: '#e11d48', pad: '6px 22px', r: 6 });
    P.css(bug, { position: 'absolute', left: '80px', top: '70px' });
    c.on(P.In.pop(bug, 0.2, 0.4));
    var clock = K.line(c.root, '20:00:00',
        { f: 'mono', s: 40, w: 700, c: '#fff', bg: 'rgba(0,0,0,.6)', pad: '6px 18px', r: 6 });
    P.css(clock, { position: 'absolute', right: '80px', top: '70px' });
    c.on(function (t) {
      var s = Math.floor(t);
      P.setText(clock, '20:00:' + (s < 10 ? '0' : '') + s);
      pose(clock, { o: pr(t, 0.3, 0.4) });
    });
    var label = K.line(c.root, c.word('L'),
        { f: 'sans', s: 32, w: 700, c: 'rgba(255,255,255,.85)', up: true, ls: 0.2 }, 800);
    P.css(label, { position: 'absolute', right: '80px', bottom: '70px' });
    c.on(P.In.fade(label, 0.6, 0.6));
    K.block(c, { pos: 'bl', align: 'flex-start', at: 0.8, d: 0.6, enter: 'slideL',
        lines: [['A', { f: 'sans', s: 80, w: 800, c: '#fff', bg: 'rgba(10,12,20,.85)', pad: '10px 34px',
        css: { borderLeft: '10px solid #e11d48' } }]] });
  });
  D.add(50, D.block({ at: 0.3, gap: 0.45, d: 0.7, enter: 'fade',
      lines: [['=PRESENTED BY', cat], ['F', m('serif', { s: 110 })], ['W', m('small', { s: 44, mt: 16 })],
      ['D', m('small', { s: 34, c: '#bbb', up: false })]] }));
  D.add(51, function (c) {
    var names = [c.word('A')].concat(D.cast(c).map(function (q) { return q.name; })).filter(Boolean);
    var lines = [['W', m(cat, { s: 44 }), 'fade'],
        ['=THE NOMINEES', m('serif', { s: 90, it: true, css: { marginBottom: '20px' } }), 'fade']];
    names.forEach(function (n) { lines.push(['=' + n, m('mid', { s: 70, w: 600 }), 'slideL']); });
    K.block(c, { at: 0.3, gap: 1.0, d: 0.8, lines: lines });
  });
  D.add(52, D.block({ at: 0.4, gap: 0.5, d: 0.8, enter: 'rise',
      lines: [['=ACCEPTING THE AWARD FOR', m('small', { s: 32 })], ['W', m(cat, { s: 48 })],
      ['A', m(goldText, { s: 150, mt: 10 })]] }));
  D.add(53, function (c) {
    K.block(c, { at: 1.2, gap: 0.5, d: 0.9, enter: 'zoom',
        lines: [['S', m('serif', { s: 140, c: '#ffe9b0' })], ['A', m('small')]] });
    [0, 1].forEach(function (side) {
      var cur = K.box(c.root, side ? c.W / 2 : 0, 0, c.W / 2, c.H,
          { bg: 'repeating-linear-gradient(90deg,#5c0010 0 40px,#9e0c22 70px,#5c0010 110px)' });
      cur.classList.add('nobox');
      c.on(function (t) {
        var p = eo(pr(t, 0.4, 2.0));
        pose(cur, { x: (side ? 1 : -1) * p * (c.W / 2 - 150), sx: 1 - 0.2 * p });
        cur.style.transformOrigin = side ? '100% 0' : '0 0';
      });
    });
  });
  D.add(54, function (c) {
    var wall = K.box(c.root, 160, c.H / 2 - 190, c.W - 320, 380,
        { bg: 'radial-gradient(circle,rgba(255,190,60,.35) 0 3px,transparent 4px) 0 0/16px 16px, rgba(10,6,0,.8)',
        r: 10, css: { overflow: 'hidden', display: 'flex', alignItems: 'center' } });
    c.on(P.In.open(wall, 0.1, 0.7));
    var row = div(wall, 'col', null, { position: 'absolute', left: 0, top: '50%' });
    var s = K.line(row, c.word('S'),
        { f: 'mono', s: 150, w: 700, c: '#ffc23c', sh: '0 0 16px rgba(255,170,40,.8)', up: true });
    var a = K.line(row, c.word('A'), { f: 'mono', s: 50, w: 700, c: '#ffe2a0', up: true });
    c.on(function (t) {
      var w = row.offsetWidth, p = eo(pr(t, 0.5, 2.6));
      pose(row, { x: (c.W - 320) * (1 - p) + ((c.W - 320) - w) / 2 * p, y: -row.offsetHeight / 2 });
    });
  });
  D.add(55, D.block({ at: 0.5, gap: 0.5, d: 0.6,
      lines: [['W', cat, 'fade'], ['A', m('big', { s: 150, w: 900 }), 'pop']] }, function (c) {
    K.confetti(c, 60, 0.4, ['#ffd60a', '#ff3fa4', '#35e8ff', '#7cff6b', '#fff']);
  }));
  D.add(56, function (c) {
    var a = K.area(c, 'c');
    ['3', '2', '1'].forEach(function (n, i) {
      var e = K.line(a, n, m('big', { s: 300, w: 900 })); P.css(e, { position: 'absolute' });
      c.on(function (t) {
        var k = t - 0.2 - i * 0.9;
        pose(e, { s: 1.3 - 0.3 * eo(pr(k, 0, 0.3)), o: k >= 0 && k < 0.9 ? 1 - pr(k, 0.6, 0.3) : 0 });
      });
    });
    var on = K.area(c, 'c');
    K.line(on, '\u25cf ON AIR', { f: 'sans', s: 70, w: 900, c: '#fff', bg: '#e11d48',
        pad: '8px 34px', r: 10 });
    K.line(on, c.word('L'), m('small', { s: 44, mt: 24 }), 1500);
    c.on(P.In.zoom(on, 2.9, 0.5));
  });
  D.add(57, function (c) {
    var b = K.block(c, { at: 1.4, gap: 0.5, d: 0.9, enter: 'fade',
        panel: { pad: '70px 140px', css: { position: 'relative' } },
        lines: [['W', cat], ['A', m(goldText, { s: 130, mt: 10 })]] });
    K.fitAll(b.panel);
    var w = b.panel.offsetWidth, h = b.panel.offsetHeight;
    K.drawFrame(c, b.panel, w, h, gold, 5, 0.2, 1.2);
    var inner = div(b.panel, 'abs', null,
        { left: '16px', top: '16px', width: (w - 32) + 'px', height: (h - 32) + 'px' });
    K.drawFrame(c, inner, w - 32, h - 32, gold, 2, 0.5, 1.2);
  });
  D.add(58, D.block({ at: 0.3, gap: 0.6, d: 0.9,
      lines: [['S', m({ f: 'display', s: 170, w: 900, up: true,
      grad: 'linear-gradient(180deg,#fff 0%,#dfe6ee 38%,#6d7886 50%,#f4f7fa 68%,#9aa4b0 100%)' }), 'zoom'],
      ['A', m('small', { c: '#dfe6ee' }), 'fade']] },
    function (c) { K.sparkles(c, 10, c.W * 0.25, c.H * 0.35, c.W * 0.5, c.H * 0.25, '#fff', 1.0, 44); }));
  D.add(59, D.block({ at: 0.2, gap: 0.4, d: 0.6,
      panel: { bg: 'rgba(255,255,255,.95)', pad: '40px 90px', r: 20 }, panelIn: 'pop',
      lines: [['=BROUGHT TO YOU BY', { f: 'sans', s: 30, w: 700, c: '#666', ls: 0.3 }],
      ['L', { f: 'display', s: 90, w: 900, c: '#111' }]] }));
  D.add(60, D.block({ at: 0.4, gap: 0.6, d: 1.0,
      lines: [['=Thank you for watching', m('script', { s: 130 }), 'wipe'],
      ['L', m('small', { s: 36, mt: 20 }), 'fade'], ['H', m('mid', { s: 50, c: '#ffd60a' }), 'fade']] }));
})();
