// Snapchat style (101-120).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var snap = { f: 'sans', w: 700, c: '#fff' };
  var bubble = { f: 'comic', w: 700, c: '#fff', st: '12px #111' };

  D.add(101, function (c) {
    var bar = K.box(c.root, 0, c.H * 0.55, c.W, 120,
        { bg: 'rgba(0,0,0,.55)', css: { display: 'flex', alignItems: 'center', justifyContent: 'center' } });
    K.line(bar, [c.word('A'), c.word('S')].filter(Boolean).join(' \u2013 '), m(snap, { s: 60 }), 1700);
    c.on(P.In.open(bar, 0.3, 0.5));
  });
  D.add(102, D.block({ at: 0.2, gap: 0.3, d: 0.6,
      lines: [['S', { f: 'display', s: 230, w: 900, c: '#fff', st: '14px #000', up: true, lh: 0.95,
      css: { whiteSpace: 'normal', textAlign: 'center', maxWidth: '1700px' } }, 'W:pop']] }));
  D.add(103, function (c) {
    var b = K.block(c, { pos: 'b', at: 0.3, gap: 0.4, d: 0.7,
        lines: [['Y', { f: 'script', s: 150, w: 700, c: '#fff', sh: '4px 4px 0 #ff6b9e, 8px 8px 0 #7a4dff' },
        'rise'], ['S', m('small', { s: 40, c: '#fff' }), 'fade']] });
  });
  D.add(104, D.block({ at: 0.3, gap: 0.5, d: 0.5, lines: [['S', m('big', { s: 110 }), 'rise']] },
      function (c, b) {
    var clock = K.line(b.col, '9:41',
        { f: 'mono', s: 110, w: 700, c: '#111', bg: '#fff', pad: '6px 40px', r: 24, mt: 26 });
    c.on(P.In.pop(clock, 0.7, 0.5));
    c.on(function (t) {
      P.setText(clock, '9' + ((t % 1) < 0.5 ? ':' : '\u2009') + '4' + (1 + Math.floor(t / 3) % 9));
    });
  }));
  D.add(105, function (c) {
    var a = K.area(c, 'c'), row = div(a, 'row', null, { gap: '30px' });
    K.line(row, c.word('S'), m('big', { s: 120 }), 1200);
    // A flame drawn as a teardrop with a hot core.
    var flame = div(row, null, null,
        { width: '90px', height: '90px', borderRadius: '50% 0 50% 50%',
        background: 'radial-gradient(circle at 60% 40%,#ffe066,#ff7a00 55%,#e11d48)',
        transform: 'rotate(-45deg)', marginTop: '20px' });
    var n = K.line(row, '0', { f: 'display', s: 110, w: 900, c: '#ffb13b' });
    c.on(P.In.rise(row, 0.3, 0.6));
    c.on(P.count(n, 0.8, 2.5, 0, 365));
    c.on(function (t) { pose(flame, { r: -45 + Math.sin(t * 10) * 6, s: 1 + Math.sin(t * 7) * 0.05 }); });
  });
  D.add(106, function (c) {
    var a = K.area(c, 'c'), g = div(a, null, null,
        { width: '640px', height: '340px', position: 'relative', overflow: 'hidden' });
    div(g, 'abs', null, { left: 0, top: 0, width: '640px', height: '640px', borderRadius: '50%',
        boxSizing: 'border-box', border: '34px solid transparent', borderTopColor: '#ff3b30',
        borderLeftColor: '#34c759', borderRightColor: '#ffcc00', transform: 'rotate(45deg)' });
    var needle = div(g, 'abs', null,
        { left: '314px', top: '40px', width: '12px', height: '290px', background: '#fff', borderRadius: '6px',
        transformOrigin: '50% 100%' });
    var num = K.line(a, '0 BPM', m('big', { s: 90, mt: 10 }));
    K.line(a, c.word('S'), m('small', { s: 44 }), 1500);
    var bpm = K.bpm(c);
    c.on(P.In.fade(a, 0.1, 0.5));
    c.on(function (t) {
      var p = eo(pr(t, 0.5, 2.4));
      var v = bpm * p;
      pose(needle, { r: -90 + 180 * Math.min(1, v / 200) });
      P.setText(num, Math.round(v) + ' BPM');
    });
  });
  D.add(107, function (c) {
    var b = K.block(c, { at: 0.3, d: 0.6, lines: [['A', m('big', { s: 140, f: 'hand' }), 'fade']] });
    var g = D.svg(b.col, 1200, 420);
    P.css(g.el, { left: '50%', top: '50%', marginLeft: '-600px', marginTop: '-210px' });
    b.col.style.position = 'relative';
    var path = g.add(null, 'path',
        { d: 'M 640 40 C 1150 20 1190 380 640 390 C 120 400 30 60 560 36 C 700 30 820 60 880 90',
        fill: 'none', stroke: '#ff2d55', 'stroke-width': 12, 'stroke-linecap': 'round',
        'stroke-dasharray': 3000, 'stroke-dashoffset': 3000 });
    c.on(function (t) {
      path.setAttribute('stroke-dashoffset', String(Math.round(3000 * (1 - P.eio(pr(t, 1.0, 1.6))))));
    });
  });
  D.add(108, D.block({ at: 0.3, gap: 0.3, d: 1.2,
      lines: [['S', { f: 'display', s: 170, w: 900, c: '#fff', st: '8px #111' }, 'L:pop']] },
      function (c, b) {
    var parts = b.lines[0] ? b.lines[0].e._parts || [] : [];
    var hues = ['#ff3b30', '#ff9500', '#ffcc00', '#34c759', '#0a84ff', '#5e5ce6', '#bf5af2'];
    c.on(function (t) {
      parts.forEach(function (s, i) { P.setColor(s, hues[(i + Math.floor(t * 4)) % hues.length]); });
    });
  }));
  D.add(109, function (c) {
    var a = K.area(c, 'c');
    var ring = K.ring(c, a, 420, '#7a4dff', 14, 2.2);
    P.css(ring, { position: 'absolute' });
    c.on(P.In.zoom(ring.parentNode === a ? ring : ring, 0.2, 0.5));
    K.enter(c, K.line(a, c.word('A'), m('big', { s: 90 }), 380), 'pop', 0.6, 0.5);
  });
  D.add(110, function (c) {
    var card = D.card(c, 'c', 0.3, { bg: '#fffc00' });
    div(card, null, null, { width: '200px', height: '200px', borderRadius: '40px', background: '#fff',
        border: '8px solid #111', marginBottom: '20px' });
    K.line(card, c.word('A'), { f: 'sans', s: 70, w: 900, c: '#111' }, 1100);
    K.line(card, c.word('H'), { f: 'sans', s: 44, w: 700, c: '#333' }, 1100);
    var add = K.line(card, '+ ADD ME',
        { f: 'sans', s: 44, w: 900, c: '#fff', bg: '#111', pad: '10px 40px', r: 999, mt: 20 });
    c.on(P.In.pop(add, 1.0, 0.4));
  });
  D.add(111, function (c) {
    var tint = K.box(c.root, 0, 0, c.W, c.H,
        { bg: 'linear-gradient(90deg,rgba(255,120,60,.35),rgba(120,60,255,.35))' });
    tint.classList.add('nobox');
    c.on(P.In.wipe(tint, 0.2, 1.2));
    K.block(c, { at: 1.2, d: 0.6, lines: [['S', m('big', { s: 150 }), 'fade']] });
  });
  D.add(112, function (c) {
    var a = K.area(c, 'b');
    var arrow = K.line(a, '\u2303', { f: 'symbol', s: 160, w: 400, c: '#fff', lh: 0.6 });
    K.line(a, 'SWIPE UP', m(snap, { s: 50, ls: 0.2 }));
    c.on(P.In.rise(a, 0.2, 0.5));
    c.on(function (t) { pose(arrow, { y: -Math.abs(Math.sin(t * 3.2)) * 40 }); });
  });
  D.add(113, function (c) {
    var a = K.area(c, 'c');
    var pin = K.line(a, '\u25bc', { f: 'symbol', s: 150, w: 400, c: '#ff3b30', lh: 1 });
    c.on(function (t) {
      var p = P.bounce(pr(t, 0.2, 0.8));
      pose(pin, { y: -(1 - p) * 500, o: t > 0.2 ? 1 : 0 });
    });
    K.enter(c, K.line(a, c.word('Y'),
        { f: 'sans', s: 64, w: 800, c: '#111', bg: '#fff', pad: '8px 30px', r: 999 }, 1400), 'pop', 0.9, 0.4);
    K.enter(c, K.line(a, c.word('S'), m('mid', { s: 56, mt: 20 }), 1400), 'fade', 1.3, 0.6);
  });
  D.add(114, function (c) {
    var card = D.card(c, 'c', 0.3, { bg: 'linear-gradient(180deg,#4fb3ff,#1e6fd9)' });
    var row = div(card, 'row', null, { gap: '30px' });
    var sun = K.line(row, '\u2600', { f: 'symbol', s: 150, w: 400, c: '#ffd60a' });
    K.line(row, '24\u00b0', { f: 'sans', s: 130, w: 800, c: '#fff' });
    K.line(card, c.word('Y'), { f: 'sans', s: 50, w: 700, c: '#fff' }, 1100);
    c.on(P.Loop.spin(sun, 8));
  });
  D.add(115, D.block({ at: 0.2, gap: 0.3, d: 1.4,
      lines: [['S', m(bubble, { s: 190, c: '#ff8fd1', css: { letterSpacing: '-0.02em' } }), 'L:inflate']] }));
  D.add(116, D.block({ at: 0.4, d: 0.8,
      lines: [['A', m('big', { f: 'hand', s: 150 }), 'fade']] }, function (c) {
    for (var i = 0; i < 7; ++i) (function (i) {
      var ang = i / 7 * Math.PI * 2,
          s = K.line(c.root, '\u2606',
          { f: 'symbol', s: 70 + P.rnd(i) * 50, w: 400, c: ['#ffd60a', '#fff', '#ff8fd1'][i % 3] });
      P.css(s, { position: 'absolute', left: (c.W / 2 + Math.cos(ang) * 620 - 40) + 'px',
          top: (c.H / 2 + Math.sin(ang) * 300 - 50) + 'px' });
      s.classList.add('nobox');
      c.on(function (t) {
        var p = pr(t, 0.6 + i * 0.12, 0.4);
        pose(s, { s: p <= 0 ? 0.001 : P.back(p) * (0.85 + 0.15 * Math.sin(t * 5 + i)),
            r: Math.sin(t * 2 + i) * 15, o: p > 0 ? 1 : 0 });
      });
    })(i);
  }));
  D.add(117, function (c) {
    var b = K.block(c, { at: 0.3, gap: 0.4, d: 0.6,
        lines: [['S', m('big', { s: 110 })], ['A', m('small')]] });
    var g = D.svg(c.root, c.W, c.H);
    g.el.classList.add('nobox');
    var r = 430, len = 2 * Math.PI * r;
    var ring = g.add(null, 'circle',
        { cx: c.W / 2, cy: c.H / 2, r: r, fill: 'none', stroke: '#fff', 'stroke-width': 14,
        'stroke-dasharray': len.toFixed(0), transform: 'rotate(-90 ' + c.W / 2 + ' ' + c.H / 2 + ')' });
    c.on(function (t) {
      ring.setAttribute('stroke-dashoffset', (len * pr(t, 0.3, c.hold + 0.4)).toFixed(0));
    });
  });
  D.add(118, D.block({ at: 0.3, d: 0.8,
      lines: [['A', m('big', { s: 140, c: '#fff', sh: '0 0 20px #ff8fd1, 0 0 40px #ff8fd1' }),
      'zoom']] }, function (c) {
    var glow = K.box(c.root, c.W / 2 - 500, c.H / 2 - 320, 1000, 640,
        { bg: 'radial-gradient(ellipse,rgba(255,160,220,.35),rgba(255,160,220,0) 70%)' });
    glow.classList.add('nobox');
    c.on(P.In.fade(glow, 0, 0.8));
    K.sparkles(c, 12, c.W / 2 - 500, c.H / 2 - 300, 1000, 600, '#fff', 0.5, 36);
  }));
  D.add(119, function (c) {
    var a = K.area(c, 'c'), col = div(a, 'col', null, { gap: '10px' });
    D.sticker(c, col, c.word('A'), { rot: -8, a: 0.3, bg: '#fffc00', s: 70 });
    D.sticker(c, col, c.word('S'), { rot: 5, a: 0.7, bg: '#ff5ca8', c: '#fff', s: 100 });
    if (c.word('B')) D.sticker(c, col, c.word('B') + ' BPM', { rot: -3, a: 1.1, bg: '#35e8ff', s: 56 });
  });
  D.add(120, function (c) {
    var card = D.card(c, 'b', 0.3, { css: { flexDirection: 'row', gap: '26px', padding: '24px 50px' } });
    K.line(card, '\u27a4', { f: 'symbol', s: 80, w: 400, c: '#0a84ff' });
    var col = div(card, 'col', null, { alignItems: 'flex-start' });
    K.line(col, 'SEND TO A FRIEND', { f: 'sans', s: 52, w: 900, c: '#111' });
    K.line(col, c.word('H'), { f: 'sans', s: 38, w: 600, c: '#666' }, 900);
  });
})();
