// Instagram style, first part (81-100).
'use strict';

D.IG = 'linear-gradient(45deg,#feda75,#fa7e1e,#d62976,#962fbf,#4f5bd5)';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var ink = function (s, w, col) { return { f: 'round', s: s, w: w || 800, c: col || '#111' }; };

  D.add(81, function (c) {
    var card = D.card(c, 'c', 0.3, { bg: D.IG });
    K.line(card, '\u266b NEW MUSIC', ink(40, 900, '#fff'));
    K.line(card, c.word('S'), ink(96, 900, '#fff'), 1150);
    K.line(card, c.word('A'), ink(46, 700, 'rgba(255,255,255,.9)'), 1150);
  });
  D.add(82, function (c) {
    var card = D.card(c, 'c', 0.3);
    K.line(card, c.word('S'), ink(70), 1150);
    ['YES \u2605', 'NO WAY'].forEach(function (q, i) {
      var opt = K.line(card, q, m(ink(50, 800, i ? '#111' : '#fff'),
          { bg: i ? '#eee' : D.IG, pad: '14px 0', r: 20, ta: 'center',
          css: { width: '760px', marginTop: '18px' } }));
      c.on(P.In.slideL(opt, 0.8 + i * 0.25, 0.5, 120));
    });
  });
  D.add(83, function (c) {
    var card = D.card(c, 'c', 0.3, { pad: '0', css: { overflow: 'hidden' } });
    K.line(card, 'Ask ' + c.word('A') + ' a question',
        m(ink(44, 700, '#fff'), { bg: '#d62976', pad: '24px 60px', ta: 'center',
        css: { alignSelf: 'stretch' } }), 1200);
    var q = K.line(card, c.word('S'), m(ink(70), { pad: '34px 60px' }), 1200);
    c.on(P.In.fade(q, 0.9, 0.5));
  });
  D.add(84, function (c) {
    var card = D.card(c, 'c', 0.3);
    K.line(card, c.word('S'), ink(66), 1150);
    var row = div(card, 'row', null, { gap: '20px', marginTop: '16px' });
    var parts = ['02', '14', '36'].map(function (n, i) {
      var col = div(row, 'col');
      var e = K.line(col, n, m(ink(90, 900), { grad: D.IG }));
      K.line(col, ['DAYS', 'HRS', 'MIN'][i], ink(24, 700, '#888'));
      return e;
    });
    c.on(function (t) {
      var s = 36 - Math.floor(Math.max(0, t - 0.6) * 2) % 36;
      P.setText(parts[2], (s < 10 ? '0' : '') + s);
    });
  });
  D.add(85, function (c) {
    var a = K.area(c, 'c');
    D.sticker(c, a, '\u2197 ' + c.word('S').toUpperCase(),
        { f: 'round', s: 64, c: '#0a7cff', r: 999, a: 0.3 });
  });
  D.add(86, function (c) {
    var f = K.box(c.root, 120, 80, c.W - 240, c.H - 160, { bd: '6px solid #fff', r: 24 });
    f.classList.add('nobox');
    c.on(P.In.zoom(f, 0.1, 0.6));
    K.block(c, { at: 0.5, gap: 0.4, d: 0.7,
        lines: [['S', m('big', { s: 170, up: true })], ['A', m('small')]] });
  });
  D.add(87, D.block({ at: 0.6, gap: 1.0, d: 1.6, enter: 'fade',
      lines: [['S', { f: 'sans', s: 64, w: 300, c: '#fff', lo: true, ls: 0.6 }],
      ['A', { f: 'sans', s: 28, w: 400, c: 'rgba(255,255,255,.75)', lo: true, ls: 0.8, mt: 30 }]] }));
  D.add(88, D.block({ at: 0.3, gap: 0.6, d: 1.0,
      lines: [['S', m('big', { s: 170, grad: 'linear-gradient(180deg,#ffd36e,#ff7a59 50%,#c13584)',
      sh: 'none' }), 'rise'], ['A', m('small', { c: '#ffd9a8' }), 'fade']] }));
  D.add(89, D.block({ at: 0.3, gap: 0.5, d: 0.6, lines: [['S', m('big', { s: 130 })]] }, function (c, b) {
    var row = div(b.col, 'row', null, { gap: '16px', marginTop: '30px' });
    var dots = [0, 1, 2, 3, 4].map(function () {
      return div(row, null, null, { width: '22px', height: '22px', borderRadius: '50%', background: '#fff' });
    });
    var hint = K.line(b.col, 'SWIPE \u2192', m('small', { s: 36, mt: 20 }));
    c.on(function (t) {
      var k = Math.floor(Math.max(0, t - 0.8) / 0.9) % 5;
      dots.forEach(function (d, i) { pose(d, { o: t < 0.6 ? 0 : (i === k ? 1 : 0.4) }); });
      pose(hint, { x: Math.sin(t * 5) * 14, o: pr(t, 0.8, 0.4) });
    });
  }));
  D.add(90, D.block({ at: 0.4, gap: 1.2, d: 1.4,
      lines: [['X', m('serif', { s: 80, it: true,
      css: { whiteSpace: 'normal', maxWidth: '1400px', textAlign: 'center' } }), 'fade'],
      ['A', m('script', { s: 80, c: '#ffd60a', mt: 20 }), 'wipe']] },
    function (c, b) {
      if (b.lines[0]) b.lines[0].e.textContent = '\u201c' + b.lines[0].e.textContent + '\u201d';
    }));
  D.add(91, function (c) {
    var a = K.area(c, 'tl'), row = div(a, 'row', null, { gap: '20px' });
    var av = div(row, null, null,
        { width: '96px', height: '96px', borderRadius: '50%', background: D.IG, border: '5px solid #fff' });
    K.line(row, c.word('H'), { f: 'sans', s: 46, w: 700, c: '#fff', sh: '0 2px 8px rgba(0,0,0,.6)' }, 900);
    K.line(row, '2h', { f: 'sans', s: 40, w: 500, c: 'rgba(255,255,255,.7)' });
    c.on(P.In.drop(row, 0.3, 0.6, 80));
    var bar = K.box(c.root, 130, 60, c.W - 260, 8, { bg: 'rgba(255,255,255,.85)', r: 4 });
    c.on(P.In.wipe(bar, 0.2, c.hold - 0.5));
    K.block(c, { at: 0.9, d: 0.6, lines: [['S', m('big', { s: 130 }), 'rise']] });
  });
  D.add(92, D.block({ at: 0.3, gap: 0.6, d: 0.6, lines: [['S', m('big', { s: 120 }), 'rise']] },
      function (c, b) {
    D.sticker(c, b.col, '@' + c.word('H').replace(/^@/, '').toUpperCase(),
        { f: 'round', s: 60, r: 14, a: 1.0, rot: -3, c: '#d62976' }).style.marginTop = '30px';
  }));
  D.add(93, function (c) {
    var a = K.area(c, 'c'), row = div(a, 'row', null, { gap: '0' });
    [['A', '#fa7e1e'], ['F', '#4f5bd5']].forEach(function (q, i) {
      var av = div(row, null, null,
          { width: '220px', height: '220px', borderRadius: '50%', background: q[1], border: '8px solid #fff',
          marginLeft: i ? '-50px' : '0' });
      c.on(P.In.pop(av, 0.3 + i * 0.3, 0.5));
    });
    var names = [c.word('A'), c.word('F')].filter(Boolean).join(' \u00d7 ');
    K.enter(c, K.line(a, names, m('mid', { s: 70, mt: 30 }), 1500), 'rise', 0.9, 0.6);
    K.enter(c, K.line(a, c.word('S'), m('small', { s: 44 }), 1500), 'fade', 1.3, 0.6);
  });
  D.add(94, D.block({ at: 0.3, gap: 0.5, d: 0.6, lines: [['A', m('big', { s: 130 }), 'rise']] },
      function (c, b) {
    var row = div(b.col, 'row', null, { gap: '20px', marginTop: '26px' });
    var live = K.line(row, 'LIVE', { f: 'sans', s: 50, w: 900, c: '#fff', bg: D.IG, pad: '6px 26px', r: 12 });
    var count = K.line(row, '\u25c9 0',
        { f: 'sans', s: 44, w: 700, c: '#fff', bg: 'rgba(0,0,0,.5)', pad: '6px 22px', r: 12 });
    c.on(P.In.pop(row, 0.6, 0.5));
    c.on(P.Loop.pulse(live, 60, 0.08, 1.0));
    c.on(P.count(count, 0.8, 3.5, 0, 1284, function (v) {
      return '\u25c9 ' + Math.round(v).toLocaleString('en-US');
    }));
  }));
  D.add(95, function (c) {
    var a = K.area(c, 'c'), pol = div(a, 'col', null,
        { background: '#fbfbf6', padding: '30px 30px 0 30px', boxShadow: '0 14px 40px rgba(0,0,0,.4)' });
    div(pol, null, null, { width: '560px', height: '440px',
        background: 'linear-gradient(135deg,#3a4a5c,#c98a5c)' });
    K.line(pol, c.word('S'), { f: 'hand', s: 66, w: 700, c: '#222', css: { padding: '24px 0 30px' } }, 560);
    c.on(function (t) {
      var p = P.bounce(pr(t, 0.2, 1.0));
      pose(pol, { y: -(1 - p) * 900, r: -4 + (1 - p) * 10, o: t > 0.2 ? 1 : 0 });
    });
  });
  D.add(96, function (c) {
    var a = K.area(c, 'c');
    var big = K.line(a, '\u2665',
        { f: 'symbol', s: 420, w: 400, c: '#ff2d55', sh: '0 8px 30px rgba(0,0,0,.35)' });
    c.on(function (t) {
      var p = pr(t, 0.2, 0.5);
      pose(big, { s: p <= 0 ? 0.001 : P.back(p) * (1 + 0.04 * Math.sin(t * 8)), o: p > 0 ? 1 : 0 });
    });
    for (var i = 0; i < 10; ++i) (function (i) {
      var h = K.line(c.root, '\u2665',
          { f: 'symbol', s: 70 + P.rnd(i) * 60, w: 400, c: i % 2 ? '#ff2d55' : '#ff7aa2' });
      P.css(h, { position: 'absolute', left: (c.W / 2 - 40) + 'px', top: (c.H / 2 - 60) + 'px' });
      h.classList.add('nobox');
      var ang = i / 10 * Math.PI * 2, dist = 300 + P.rnd(i + 5) * 200;
      c.on(function (t) {
        var p = eo(pr(t, 0.35, 1.4));
        pose(h, { x: Math.cos(ang) * dist * p, y: Math.sin(ang) * dist * p - p * 60, s: 0.3 + 0.7 * p,
            o: p > 0 ? 1 - pr(t, 1.6, 0.6) : 0 });
      });
    })(i);
  });
  D.add(97, function (c) {
    var b = K.block(c, { at: 0.3, gap: 0.9, d: 0.6, enter: 'fade',
        lines: [['S', { f: 'display', s: 120, w: 900, c: '#111', pad: '0 24px' }],
        ['X', { f: 'sans', s: 54, w: 700, c: '#111', pad: '4px 20px', mt: 20 }]] });
    b.lines.forEach(function (l, i) {
      l.e.style.backgroundImage = 'linear-gradient(' + (i ? '#7cf5ff,#7cf5ff' : '#ffe94d,#ffe94d') + ')';
      l.e.style.backgroundRepeat = 'no-repeat';
      c.on(function (t) {
        var p = P.eio(pr(t, 0.5 + i * 0.9, 0.7));
        l.e.style.backgroundSize = (p * 100).toFixed(1) + '% 100%';
      });
    });
  });
  D.add(98, function (c) {
    var a = K.area(c, 'c'), ring = div(a, null, null,
        { width: '380px', height: '380px', borderRadius: '50%', background: D.IG, position: 'relative' });
    div(ring, 'abs', null, { left: '14px', top: '14px', width: '352px', height: '352px', borderRadius: '50%',
        background: 'rgba(20,20,20,.85)', border: '8px solid #fff', boxSizing: 'border-box' });
    c.on(function (t) {
      var p = pr(t, 0.2, 0.6);
      pose(ring, { r: t * 90, s: p <= 0 ? 0.001 : P.back(p), o: p > 0 ? 1 : 0 });
    });
    K.enter(c, K.line(a, c.word('H'), m('mid', { s: 70, mt: 30 }), 1500), 'rise', 0.8, 0.6);
  });
  D.add(99, function (c) {
    var tiles = [];
    for (var i = 0; i < 12; ++i) {
      var e = K.box(c.root, (i % 4) * c.W / 4, Math.floor(i / 4) * c.H / 3, c.W / 4 - 6, c.H / 3 - 6,
          { bg: 'rgba(15,15,20,.82)' });
      e.classList.add('nobox'); tiles.push(e);
      (function (e, i) {
        c.on(function (t) {
          var p = pr(t, 0.3 + (i % 4 + Math.floor(i / 4)) * 0.15, 0.5);
          pose(e, { sy: Math.max(0.001, Math.abs(Math.cos(p * Math.PI / 2 + (p > 0.5 ? 0 : 0)))),
              o: p < 1 ? 1 : 1 });
        });
      })(e, i);
    }
    K.block(c, { at: 1.6, d: 0.8, lines: [['S', m('big', { s: 150 }), 'zoom']] });
  });
  D.add(100, function (c) {
    var card = D.card(c, 'c', 0.3);
    var row = div(card, 'row', null, { gap: '24px' });
    var mark = K.line(row, '\u2691', { f: 'symbol', s: 90, w: 400 });
    K.line(row, 'SAVE THIS', ink(84, 900));
    K.line(card, c.word('H'), ink(44, 700, '#d62976'), 1100);
    c.on(P.Loop.sway(mark, 12, 1.2));
  });
})();
