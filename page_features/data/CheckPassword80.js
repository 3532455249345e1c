/* CheckPassword80.js: the checking script of password-protected links.
   Made by page_features/data/password/build.sh from check-password.src.js and
   @noble/hashes 2.0.1 and @noble/ciphers 2.0.1 (bundled below, minified). */
/* @noble/hashes:
   The MIT License (MIT)
   
   Copyright (c) 2022 Paul Miller (https://paulmillr.com)
   
   Permission is hereby granted, free of charge, to any person obtaining a copy
   of this software and associated documentation files (the "Software"), to deal
   in the Software without restriction, including without limitation the rights
   to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
   copies of the Software, and to permit persons to whom the Software is
   furnished to do so, subject to the following conditions:
   
   The above copyright notice and this permission notice shall be included in
   all copies or substantial portions of the Software.
   
   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
   IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
   FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
   AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
   LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
   OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
   THE SOFTWARE.*/
/* @noble/ciphers:
   The MIT License (MIT)
   
   Copyright (c) 2022 Paul Miller (https://paulmillr.com)
   Copyright (c) 2016 Thomas Pornin <pornin@bolet.org>
   
   Permission is hereby granted, free of charge, to any person obtaining a copy
   of this software and associated documentation files (the "Software"), to deal
   in the Software without restriction, including without limitation the rights
   to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
   copies of the Software, and to permit persons to whom the Software is
   furnished to do so, subject to the following conditions:
   
   The above copyright notice and this permission notice shall be included in
   all copies or substantial portions of the Software.
   
   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
   IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
   FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
   AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
   LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
   OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
   THE SOFTWARE.*/
var ZynPwdNoble=(()=>{var W=Object.defineProperty;var _t=Object.getOwnPropertyDescriptor;var Tt=Object.getOwnPropertyNames;var kt=Object.prototype.hasOwnProperty;var Ot=(t,e,n)=>e in t?W(t,e,{enumerable:!0,configurable:!0,writable:!0,value:n}):t[e]=n;var Kt=(t,e)=>{for(var n in e)W(t,n,{get:e[n],enumerable:!0})},Dt=(t,e,n,o)=>{if(e&&typeof e=="object"||typeof e=="function")for(let r of Tt(e))!kt.call(t,r)&&r!==n&&W(t,r,{get:()=>e[r],enumerable:!(o=_t(e,r))||o.enumerable});return t};var vt=t=>Dt(W({},"__esModule",{value:!0}),t);var l=(t,e,n)=>Ot(t,typeof e!="symbol"?e+"":e,n);var fe={};Kt(fe,{deriveKey:()=>ce,openGcm:()=>ie});function Ft(t){return t instanceof Uint8Array||ArrayBuffer.isView(t)&&t.constructor.name==="Uint8Array"}function K(t,e=""){if(!Number.isSafeInteger(t)||t<0){let n=e&&`"${e}" `;throw new Error(`${n}expected integer >= 0, got ${t}`)}}function k(t,e,n=""){let o=Ft(t),r=t==null?void 0:t.length,s=e!==void 0;if(!o||s&&r!==e){let i=n&&`"${n}" `,f=s?` of length ${e}`:"",c=o?`length=${r}`:`type=${typeof t}`;throw new Error(i+"expected Uint8Array"+f+", got "+c)}return t}function j(t){if(typeof t!="function"||typeof t.create!="function")throw new Error("Hash must wrapped by utils.createHasher");K(t.outputLen),K(t.blockLen)}function D(t,e=!0){if(t.destroyed)throw new Error("Hash instance has been destroyed");if(e&&t.finished)throw new Error("Hash#digest() has already been called")}function ft(t,e){k(t,void 0,"digestInto() output");let n=e.outputLen;if(t.length<n)throw new Error('"digestInto() output" expected to be of length >='+n)}function I(...t){for(let e=0;e<t.length;e++)t[e].fill(0)}function v(t){return new DataView(t.buffer,t.byteOffset,t.byteLength)}function E(t,e){return t<<32-e|t>>>e}var Vt=async()=>{};async function at(t,e,n){let o=Date.now();for(let r=0;r<t;r++){n(r);let s=Date.now()-o;s>=0&&s<e||(await Vt(),o+=s)}}function Mt(t){if(typeof t!="string")throw new Error("string expected");return new Uint8Array(new TextEncoder().encode(t))}function J(t,e=""){return typeof t=="string"?Mt(t):k(t,void 0,e)}function ut(t,e){if(e!==void 0&&{}.toString.call(e)!=="[object Object]")throw new Error("options must be object or undefined");return Object.assign(t,e)}function ht(t,e={}){let n=(r,s)=>t(s).update(r).digest(),o=t(void 0);return n.outputLen=o.outputLen,n.blockLen=o.blockLen,n.create=r=>t(r),Object.assign(n,e),Object.freeze(n)}var lt=t=>({oid:Uint8Array.from([6,9,96,134,72,1,101,3,4,2,t])});var N=class{constructor(e,n){l(this,"oHash");l(this,"iHash");l(this,"blockLen");l(this,"outputLen");l(this,"finished",!1);l(this,"destroyed",!1);if(j(e),k(n,void 0,"key"),this.iHash=e.create(),typeof this.iHash.update!="function")throw new Error("Expected instance of class which extends utils.Hash");this.blockLen=this.iHash.blockLen,this.outputLen=this.iHash.outputLen;let o=this.blockLen,r=new Uint8Array(o);r.set(n.length>o?e.create().update(n).digest():n);for(let s=0;s<r.length;s++)r[s]^=54;this.iHash.update(r),this.oHash=e.create();for(let s=0;s<r.length;s++)r[s]^=106;this.oHash.update(r),I(r)}update(e){return D(this),this.iHash.update(e),this}digestInto(e){D(this),k(e,this.outputLen,"output"),this.finished=!0,this.iHash.digestInto(e),this.oHash.update(e),this.oHash.digestInto(e),this.destroy()}digest(){let e=new Uint8Array(this.oHash.outputLen);return this.digestInto(e),e}_cloneInto(e){e||(e=Object.create(Object.getPrototypeOf(this),{}));let{oHash:n,iHash:o,finished:r,destroyed:s,blockLen:i,outputLen:f}=this;return e=e,e.finished=r,e.destroyed=s,e.blockLen=i,e.outputLen=f,e.oHash=n._cloneInto(e.oHash),e.iHash=o._cloneInto(e.iHash),e}clone(){return this._cloneInto()}destroy(){this.destroyed=!0,this.oHash.destroy(),this.iHash.destroy()}},Q=(t,e,n)=>new N(t,e).update(n).digest();Q.create=(t,e)=>new N(t,e);function Gt(t,e,n,o){j(t);let r=ut({dkLen:32,asyncTick:10},o),{c:s,dkLen:i,asyncTick:f}=r;if(K(s,"c"),K(i,"dkLen"),K(f,"asyncTick"),s<1)throw new Error("iterations (c) must be >= 1");let c=J(e,"password"),u=J(n,"salt"),h=new Uint8Array(i),a=Q.create(t,c),p=a._cloneInto().update(u);return{c:s,dkLen:i,asyncTick:f,DK:h,PRF:a,PRFSalt:p}}function Pt(t,e,n,o,r){return t.destroy(),e.destroy(),o&&o.destroy(),I(r),n}async function dt(t,e,n,o){let{c:r,dkLen:s,asyncTick:i,DK:f,PRF:c,PRFSalt:u}=Gt(t,e,n,o),h,a=new Uint8Array(4),p=v(a),d=new Uint8Array(c.outputLen);for(let x=1,b=0;b<s;x++,b+=c.outputLen){let y=f.subarray(b,b+c.outputLen);p.setInt32(0,x,!1),(h=u._cloneInto(h)).update(a).digestInto(d),y.set(d.subarray(0,y.length)),await at(r-1,i,()=>{c._cloneInto(h).update(d).digestInto(d);for(let w=0;w<y.length;w++)y[w]^=d[w]})}return Pt(c,u,f,h,d)}function pt(t,e,n){return t&e^~t&n}function xt(t,e,n){return t&e^t&n^e&n}var z=class{constructor(e,n,o,r){l(this,"blockLen");l(this,"outputLen");l(this,"padOffset");l(this,"isLE");l(this,"buffer");l(this,"view");l(this,"finished",!1);l(this,"length",0);l(this,"pos",0);l(this,"destroyed",!1);this.blockLen=e,this.outputLen=n,this.padOffset=o,this.isLE=r,this.buffer=new Uint8Array(e),this.view=v(this.buffer)}update(e){D(this),k(e);let{view:n,buffer:o,blockLen:r}=this,s=e.length;for(let i=0;i<s;){let f=Math.min(r-this.pos,s-i);if(f===r){let c=v(e);for(;r<=s-i;i+=r)this.process(c,i);continue}o.set(e.subarray(i,i+f),this.pos),this.pos+=f,i+=f,this.pos===r&&(this.process(n,0),this.pos=0)}return this.length+=e.length,this.roundClean(),this}digestInto(e){D(this),ft(e,this),this.finished=!0;let{buffer:n,view:o,blockLen:r,isLE:s}=this,{pos:i}=this;n[i++]=128,I(this.buffer.subarray(i)),this.padOffset>r-i&&(this.process(o,0),i=0);for(let a=i;a<r;a++)n[a]=0;o.setBigUint64(r-8,BigInt(this.length*8),s),this.process(o,0);let f=v(e),c=this.outputLen;if(c%4)throw new Error("_sha2: outputLen must be aligned to 32bit");let u=c/4,h=this.get();if(u>h.length)throw new Error("_sha2: outputLen bigger than state");for(let a=0;a<u;a++)f.setUint32(4*a,h[a],s)}digest(){let{buffer:e,outputLen:n}=this;this.digestInto(e);let o=e.slice(0,n);return this.destroy(),o}_cloneInto(e){e||(e=new this.constructor),e.set(...this.get());let{blockLen:n,buffer:o,length:r,finished:s,destroyed:i,pos:f}=this;return e.destroyed=i,e.finished=s,e.length=r,e.pos=f,r%n&&e.buffer.set(o),e}clone(){return this._cloneInto()}},S=Uint32Array.from([1779033703,3144134277,1013904242,2773480762,1359893119,2600822924,528734635,1541459225]);var Wt=Uint32Array.from([1116352408,1899447441,3049323471,3921009573,961987163,1508970993,2453635748,2870763221,3624381080,310598401,607225278,1426881987,1925078388,2162078206,2614888103,3248222580,3835390401,4022224774,264347078,604807628,770255983,1249150122,1555081692,1996064986,2554220882,2821834349,2952996808,3210313671,3336571891,3584528711,113926993,338241895,666307205,773529912,1294757372,1396182291,1695183700,1986661051,2177026350,2456956037,2730485921,2820302411,3259730800,3345764771,3516065817,3600352804,4094571909,275423344,430227734,506948616,659060556,883997877,958139571,1322822218,1537002063,1747873779,1955562222,2024104815,2227730452,2361852424,2428436474,2756734187,3204031479,3329325298]),T=new Uint32Array(64),X=class extends z{constructor(e){super(64,e,8,!1)}get(){let{A:e,B:n,C:o,D:r,E:s,F:i,G:f,H:c}=this;return[e,n,o,r,s,i,f,c]}set(e,n,o,r,s,i,f,c){this.A=e|0,this.B=n|0,this.C=o|0,this.D=r|0,this.E=s|0,this.F=i|0,this.G=f|0,this.H=c|0}process(e,n){for(let a=0;a<16;a++,n+=4)T[a]=e.getUint32(n,!1);for(let a=16;a<64;a++){let p=T[a-15],d=T[a-2],x=E(p,7)^E(p,18)^p>>>3,b=E(d,17)^E(d,19)^d>>>10;T[a]=b+T[a-7]+x+T[a-16]|0}let{A:o,B:r,C:s,D:i,E:f,F:c,G:u,H:h}=this;for(let a=0;a<64;a++){let p=E(f,6)^E(f,11)^E(f,25),d=h+p+pt(f,c,u)+Wt[a]+T[a]|0,b=(E(o,2)^E(o,13)^E(o,22))+xt(o,r,s)|0;h=u,u=c,c=f,f=i+d|0,i=s,s=r,r=o,o=d+b|0}o=o+this.A|0,r=r+this.B|0,s=s+this.C|0,i=i+this.D|0,f=f+this.E|0,c=c+this.F|0,u=u+this.G|0,h=h+this.H|0,this.set(o,r,s,i,f,c,u,h)}roundClean(){I(T)}destroy(){this.set(0,0,0,0,0,0,0,0),I(this.buffer)}},tt=class extends X{constructor(){super(32);l(this,"A",S[0]|0);l(this,"B",S[1]|0);l(this,"C",S[2]|0);l(this,"D",S[3]|0);l(this,"E",S[4]|0);l(this,"F",S[5]|0);l(this,"G",S[6]|0);l(this,"H",S[7]|0)}};var bt=ht(()=>new tt,lt(1));function jt(t){return t instanceof Uint8Array||ArrayBuffer.isView(t)&&t.constructor.name==="Uint8Array"}function Nt(t){if(typeof t!="boolean")throw new Error(`boolean expected, not ${t}`)}function A(t,e,n=""){let o=jt(t),r=t==null?void 0:t.length,s=e!==void 0;if(!o||s&&r!==e){let i=n&&`"${n}" `,f=s?` of length ${e}`:"",c=o?`length=${r}`:`type=${typeof t}`;throw new Error(i+"expected Uint8Array"+f+", got "+c)}return t}function M(t,e=!0){if(t.destroyed)throw new Error("Hash instance has been destroyed");if(e&&t.finished)throw new Error("Hash#digest() has already been called")}function et(t,e){A(t,void 0,"output");let n=e.outputLen;if(t.length<n)throw new Error("digestInto() expects output buffer of length at least "+n)}function gt(t){return new Uint8Array(t.buffer,t.byteOffset,t.byteLength)}function B(t){return new Uint32Array(t.buffer,t.byteOffset,Math.floor(t.byteLength/4))}function U(...t){for(let e=0;e<t.length;e++)t[e].fill(0)}function F(t){return new DataView(t.buffer,t.byteOffset,t.byteLength)}var zt=new Uint8Array(new Uint32Array([287454020]).buffer)[0]===68;function yt(t,e){if(t.length!==e.length)return!1;let n=0;for(let o=0;o<t.length;o++)n|=t[o]^e[o];return n===0}var wt=(t,e)=>{function n(o,...r){if(A(o,void 0,"key"),!zt)throw new Error("Non little-endian hardware is not yet supported");if(t.nonceLength!==void 0){let h=r[0];A(h,t.varSizeNonce?void 0:t.nonceLength,"nonce")}let s=t.tagLength;s&&r[1]!==void 0&&A(r[1],void 0,"AAD");let i=e(o,...r),f=(h,a)=>{if(a!==void 0){if(h!==2)throw new Error("cipher output not supported");A(a,void 0,"output")}},c=!1;return{encrypt(h,a){if(c)throw new Error("cannot encrypt() twice with same key + nonce");return c=!0,A(h),f(i.encrypt.length,a),i.encrypt(h,a)},decrypt(h,a){if(A(h),s&&h.length<s)throw new Error('"ciphertext" expected length bigger than tagLength='+s);return f(i.decrypt.length,a),i.decrypt(h,a)}}}return Object.assign(n,t),n};function At(t,e,n=!0){if(e===void 0)return new Uint8Array(t);if(e.length!==t)throw new Error('"output" expected Uint8Array of length '+t+", got: "+e.length);if(n&&!G(e))throw new Error("invalid output, must be aligned");return e}function mt(t,e,n){Nt(n);let o=new Uint8Array(16),r=F(o);return r.setBigUint64(0,BigInt(e),n),r.setBigUint64(8,BigInt(t),n),o}function G(t){return t.byteOffset%4===0}function C(t){return Uint8Array.from(t)}var _=16,ot=new Uint8Array(16),H=B(ot),Rt=225,$t=(t,e,n,o)=>{let r=o&1;return{s3:n<<31|o>>>1,s2:e<<31|n>>>1,s1:t<<31|e>>>1,s0:t>>>1^Rt<<24&-(r&1)}},m=t=>(t>>>0&255)<<24|(t>>>8&255)<<16|(t>>>16&255)<<8|t>>>24&255|0;function Zt(t){t.reverse();let e=t[15]&1,n=0;for(let o=0;o<t.length;o++){let r=t[o];t[o]=r>>>1|n,n=(r&1)<<7}return t[0]^=-e&225,t}var Yt=t=>t>64*1024?8:t>1024?4:2,R=class{constructor(e,n){l(this,"blockLen",_);l(this,"outputLen",_);l(this,"s0",0);l(this,"s1",0);l(this,"s2",0);l(this,"s3",0);l(this,"finished",!1);l(this,"t");l(this,"W");l(this,"windowSize");A(e,16,"key"),e=C(e);let o=F(e),r=o.getUint32(0,!1),s=o.getUint32(4,!1),i=o.getUint32(8,!1),f=o.getUint32(12,!1),c=[];for(let x=0;x<128;x++)c.push({s0:m(r),s1:m(s),s2:m(i),s3:m(f)}),{s0:r,s1:s,s2:i,s3:f}=$t(r,s,i,f);let u=Yt(n||1024);if(![1,2,4,8].includes(u))throw new Error("ghash: invalid window size, expected 2, 4 or 8");this.W=u;let a=128/u,p=this.windowSize=2**u,d=[];for(let x=0;x<a;x++)for(let b=0;b<p;b++){let y=0,w=0,g=0,O=0;for(let L=0;L<u;L++){if(!(b>>>u-L-1&1))continue;let{s0:q,s1:It,s2:St,s3:Ct}=c[u*x+L];y^=q,w^=It,g^=St,O^=Ct}d.push({s0:y,s1:w,s2:g,s3:O})}this.t=d}_updateBlock(e,n,o,r){e^=this.s0,n^=this.s1,o^=this.s2,r^=this.s3;let{W:s,t:i,windowSize:f}=this,c=0,u=0,h=0,a=0,p=(1<<s)-1,d=0;for(let x of[e,n,o,r])for(let b=0;b<4;b++){let y=x>>>8*b&255;for(let w=8/s-1;w>=0;w--){let g=y>>>s*w&p,{s0:O,s1:L,s2:V,s3:q}=i[d*f+g];c^=O,u^=L,h^=V,a^=q,d+=1}}this.s0=c,this.s1=u,this.s2=h,this.s3=a}update(e){M(this),A(e),e=C(e);let n=B(e),o=Math.floor(e.length/_),r=e.length%_;for(let s=0;s<o;s++)this._updateBlock(n[s*4+0],n[s*4+1],n[s*4+2],n[s*4+3]);return r&&(ot.set(e.subarray(o*_)),this._updateBlock(H[0],H[1],H[2],H[3]),U(H)),this}destroy(){let{t:e}=this;for(let n of e)n.s0=0,n.s1=0,n.s2=0,n.s3=0}digestInto(e){M(this),et(e,this),this.finished=!0;let{s0:n,s1:o,s2:r,s3:s}=this,i=B(e);return i[0]=n,i[1]=o,i[2]=r,i[3]=s,e}digest(){let e=new Uint8Array(_);return this.digestInto(e),this.destroy(),e}},nt=class extends R{constructor(e,n){A(e);let o=Zt(C(e));super(o,n),U(o)}update(e){M(this),A(e),e=C(e);let n=B(e),o=e.length%_,r=Math.floor(e.length/_);for(let s=0;s<r;s++)this._updateBlock(m(n[s*4+3]),m(n[s*4+2]),m(n[s*4+1]),m(n[s*4+0]));return o&&(ot.set(e.subarray(r*_)),this._updateBlock(m(H[3]),m(H[2]),m(H[1]),m(H[0])),U(H)),this}digestInto(e){M(this),et(e,this),this.finished=!0;let{s0:n,s1:o,s2:r,s3:s}=this,i=B(e);return i[0]=n,i[1]=o,i[2]=r,i[3]=s,e.reverse()}};function Lt(t){let e=(o,r)=>t(r,o.length).update(o).digest(),n=t(new Uint8Array(16),0);return e.outputLen=n.outputLen,e.blockLen=n.blockLen,e.create=(o,r)=>t(o,r),e}var rt=Lt((t,e)=>new R(t,e)),qt=Lt((t,e)=>new nt(t,e));var ct=16,Jt=4,$=new Uint8Array(ct),Qt=283;function Xt(t){if(![16,24,32].includes(t.length))throw new Error('"aes key" expected Uint8Array of length 16/24/32, got length='+t.length)}function it(t){return t<<1^Qt&-(t>>7)}function Et(t,e){let n=0;for(;e>0;e>>=1)n^=t&-(e&1),t=it(t);return n}var te=(()=>{let t=new Uint8Array(256);for(let n=0,o=1;n<256;n++,o^=it(o))t[n]=o;let e=new Uint8Array(256);e[0]=99;for(let n=0;n<255;n++){let o=t[255-n];o|=o<<8,e[t[n]]=(o^o>>4^o>>5^o>>6^o>>7^99)&255}return U(t),e})();var ee=t=>t<<24|t>>>8,st=t=>t<<8|t>>>24;function ne(t,e){if(t.length!==256)throw new Error("Wrong sbox length");let n=new Uint32Array(256).map((u,h)=>e(t[h])),o=n.map(st),r=o.map(st),s=r.map(st),i=new Uint32Array(256*256),f=new Uint32Array(256*256),c=new Uint16Array(256*256);for(let u=0;u<256;u++)for(let h=0;h<256;h++){let a=u*256+h;i[a]=n[u]^o[h],f[a]=r[u]^s[h],c[a]=t[u]<<8|t[h]}return{sbox:t,sbox2:c,T0:n,T1:o,T2:r,T3:s,T01:i,T23:f}}var Ut=ne(te,t=>Et(t,3)<<24|t<<16|t<<8|Et(t,2));var oe=(()=>{let t=new Uint8Array(16);for(let e=0,n=1;e<16;e++,n=it(n))t[e]=n;return t})();function re(t){A(t);let e=t.length;Xt(t);let{sbox2:n}=Ut,o=[];G(t)||o.push(t=C(t));let r=B(t),s=r.length,i=c=>P(n,c,c,c,c),f=new Uint32Array(e+28);f.set(r);for(let c=s;c<f.length;c++){let u=f[c-1];c%s===0?u=i(ee(u))^oe[c/s-1]:s>6&&c%s===4&&(u=i(u)),f[c]=f[c-s]^u}return U(...o),f}function Z(t,e,n,o,r,s){return t[n<<8&65280|o>>>8&255]^e[r>>>8&65280|s>>>24&255]}function P(t,e,n,o,r){return t[e&255|n&65280]|t[o>>>16&255|r>>>16&65280]<<16}function Bt(t,e,n,o,r){let{sbox2:s,T01:i,T23:f}=Ut,c=0;e^=t[c++],n^=t[c++],o^=t[c++],r^=t[c++];let u=t.length/4-2;for(let x=0;x<u;x++){let b=t[c++]^Z(i,f,e,n,o,r),y=t[c++]^Z(i,f,n,o,r,e),w=t[c++]^Z(i,f,o,r,e,n),g=t[c++]^Z(i,f,r,e,n,o);e=b,n=y,o=w,r=g}let h=t[c++]^P(s,e,n,o,r),a=t[c++]^P(s,n,o,r,e),p=t[c++]^P(s,o,r,e,n),d=t[c++]^P(s,r,e,n,o);return{s0:h,s1:a,s2:p,s3:d}}function Y(t,e,n,o,r){A(n,ct,"nonce"),A(o),r=At(o.length,r);let s=n,i=B(s),f=F(s),c=B(o),u=B(r),h=e?0:12,a=o.length,p=f.getUint32(h,e),{s0:d,s1:x,s2:b,s3:y}=Bt(t,i[0],i[1],i[2],i[3]);for(let g=0;g+4<=c.length;g+=4)u[g+0]=c[g+0]^d,u[g+1]=c[g+1]^x,u[g+2]=c[g+2]^b,u[g+3]=c[g+3]^y,p=p+1>>>0,f.setUint32(h,p,e),{s0:d,s1:x,s2:b,s3:y}=Bt(t,i[0],i[1],i[2],i[3]);let w=ct*Math.floor(c.length/Jt);if(w<a){let g=new Uint32Array([d,x,b,y]),O=gt(g);for(let L=w,V=0;L<a;L++,V++)r[L]=o[L]^O[V];U(g)}return r}function se(t,e,n,o,r){let s=r?r.length:0,i=t.create(n,o.length+s);r&&i.update(r);let f=mt(8*o.length,8*s,e);i.update(o),i.update(f);let c=i.digest();return U(f),c}var Ht=wt({blockSize:16,nonceLength:12,tagLength:16,varSizeNonce:!0},function(e,n,o){if(n.length<8)throw new Error("aes/gcm: invalid nonce length");let r=16;function s(f,c,u){let h=se(rt,!1,f,u,o);for(let a=0;a<c.length;a++)h[a]^=c[a];return h}function i(){let f=re(e),c=$.slice(),u=$.slice();if(Y(f,!1,u,u,c),n.length===12)u.set(n);else{let a=$.slice();F(a).setBigUint64(8,BigInt(n.length*8),!1);let d=rt.create(c).update(n).update(a);d.digestInto(u),d.destroy()}let h=Y(f,!1,u,$);return{xk:f,authKey:c,counter:u,tagMask:h}}return{encrypt(f){let{xk:c,authKey:u,counter:h,tagMask:a}=i(),p=new Uint8Array(f.length+r),d=[c,u,h,a];G(f)||d.push(f=C(f)),Y(c,!1,h,f,p.subarray(0,f.length));let x=s(u,a,p.subarray(0,p.length-r));return d.push(x),p.set(x,f.length),U(...d),p},decrypt(f){let{xk:c,authKey:u,counter:h,tagMask:a}=i(),p=[c,u,a,h];G(f)||p.push(f=C(f));let d=f.subarray(0,-r),x=f.subarray(-r),b=s(u,a,d);if(p.push(b),!yt(b,x))throw new Error("aes/gcm: invalid ghash tag");let y=Y(c,!1,h,d);return U(...p),y}}});function ce(t,e,n){return dt(bt,t,e,{c:n,dkLen:32})}function ie(t,e,n){return Ht(t,e).decrypt(n)}return vt(fe);})();
// The checking script of password-protected links. A protected link's click handler is
//   return _ZynPwdWnd(this,'<enciphered target>');
// The enciphered target is base64url of
//   iterations (4 bytes, big-endian) | salt (16) | nonce (12) | ciphertext | tag (16)
// enciphered with AES-256-GCM under a key derived from the password by PBKDF2-HMAC-SHA256.
// The visitor types the password; the key is derived here, the target deciphered and
// followed. A wrong password fails GCM's tag check and nothing is followed.
//
// This is no access control: the check runs in the visitor's browser and the target file
// stays reachable by its address. It only keeps the address out of the page's text.
//
// WebCrypto is used where the browser offers it (secure contexts: https, localhost, file:);
// elsewhere the bundled pure-script PBKDF2 and AES-GCM above this part do the same work.
var ZynPwd = (function () {
	var SALT = 16, NONCE = 12, TAG = 16, HEAD = 4 + SALT + NONCE;

	function fromBase64Url(text) {
		var b64 = String(text).replace(/-/g, "+").replace(/_/g, "/");
		while (b64.length % 4) b64 += "=";
		var bin = atob(b64);
		var bytes = new Uint8Array(bin.length);
		for (var i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
		return bytes;
	}

	// The parts of an enciphered target; null when it is too short to be one.
	function parse(enciphered) {
		var bytes;
		try {
			bytes = fromBase64Url(enciphered);
		} catch (e) {
			return null;
		}
		if (bytes.length < HEAD + TAG) return null;
		var iterations = ((bytes[0] << 24) >>> 0) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3];
		if (iterations < 1) return null;
		return {
			iterations: iterations,
			salt: bytes.slice(4, 4 + SALT),
			nonce: bytes.slice(4 + SALT, HEAD),
			sealed: bytes.slice(HEAD)
		};
	}

	function subtle() {
		var c = typeof crypto !== "undefined" ? crypto : null;
		return c && c.subtle ? c.subtle : null;
	}

	function viaWebCrypto(parts, password) {
		var s = subtle();
		return s.importKey("raw", new TextEncoder().encode(password), "PBKDF2", false, ["deriveKey"])
			.then(function (base) {
				return s.deriveKey({ name: "PBKDF2", hash: "SHA-256", salt: parts.salt, iterations: parts.iterations },
					base, { name: "AES-GCM", length: 256 }, false, ["decrypt"]);
			})
			.then(function (key) {
				return s.decrypt({ name: "AES-GCM", iv: parts.nonce, tagLength: 128 }, key, parts.sealed);
			})
			.then(function (plain) { return new Uint8Array(plain); });
	}

	function viaScript(parts, password) {
		var noble = typeof ZynPwdNoble !== "undefined" ? ZynPwdNoble : null;
		if (!noble) return Promise.reject(new Error("no cipher available"));
		return noble.deriveKey(new TextEncoder().encode(password), parts.salt, parts.iterations)
			.then(function (key) { return noble.openGcm(key, parts.nonce, parts.sealed); });
	}

	// The target, or a rejection for a wrong password or a damaged text. useScript: the
	// pure-script path even where WebCrypto is there.
	function decipher(enciphered, password, useScript) {
		var parts = parse(enciphered);
		if (!parts) return Promise.reject(new Error("not an enciphered target"));
		var run = !useScript && subtle() ? viaWebCrypto : viaScript;
		return run(parts, String(password)).then(function (plain) { return new TextDecoder().decode(plain); });
	}

	return { decipher: decipher, parse: parse };
})();

function _ZynPwdWnd(link, enciphered) {
	var password = window.prompt("Password:", "");
	if (password === null) return false;
	ZynPwd.decipher(enciphered, password, false).then(function (target) {
		var frame = link && link.target ? link.target : "";
		// The target was enciphered relative to the page's folder (or as the author gave it).
		var url = new URL(target, document.baseURI).href;
		if (frame && frame !== "_self") window.open(url, frame);
		else window.location.href = url;
	}, function () {
		window.alert("The password is not correct.");
	});
	return false;
}

if (typeof module !== "undefined" && module.exports) module.exports = { ZynPwd: ZynPwd, _ZynPwdWnd: _ZynPwdWnd };
